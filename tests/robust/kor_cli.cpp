// The command-line runner of the CLI tests, for the actions that only the
// command-line tool offers (import, set).
#include "cli/kor.cpp"
