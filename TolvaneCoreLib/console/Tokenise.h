#ifndef TOLVANE_TOKENISE_H
#define TOLVANE_TOKENISE_H

#include <string>
#include <vector>

// Splits one console line into words and appends them to words. White space
// separates words; double or single quotes hold a word with white space in it
// (no escape character). A line feed ends the useful part of the line, and a
// quoted word that is not closed is dropped.
void tokenise(const std::string& line, std::vector<std::string>& words);

#endif
