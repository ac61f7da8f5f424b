#include "console/Tokenise.h"

namespace {

// The white-space set, in the order the console has always listed it: space,
// bell, backspace, tab, vertical tab, form feed, carriage return.
const std::string& whiteSpace()
{
    static const std::string set(" \a\b\t\v\f\r");
    return set;
}

enum class State { BetweenWords, InWord, InDoubleQuotes, InSingleQuotes, Ended };

bool isWhiteSpace(char c) { return whiteSpace().find(c) != std::string::npos; }

} // namespace

void tokenise(const std::string& line, std::vector<std::string>& words)
{
    State state = State::BetweenWords;
    std::string token;
    for (const char c : line) {
        if (state == State::Ended)
            break;
        const bool space = isWhiteSpace(c);
        switch (state) {
        case State::BetweenWords:
            if (space)
                break;
            token.clear();
            if (c == '"')
                state = State::InDoubleQuotes;
            else if (c == '\'')
                state = State::InSingleQuotes;
            else if (c == '\n')
                state = State::Ended;
            else {
                token.push_back(c);
                state = State::InWord;
            }
            break;
        case State::InWord:
            if (space || c == '"' || c == '\'' || c == '\n') {
                words.push_back(token);
                token.clear();
            }
            if (space)
                state = State::BetweenWords;
            else if (c == '\n')
                state = State::Ended;
            else if (c == '"' || c == '\'') {
                // A quote right after a word opens a quoted word that keeps it.
                token.push_back(c);
                state = c == '"' ? State::InDoubleQuotes : State::InSingleQuotes;
            } else
                token.push_back(c);
            break;
        case State::InDoubleQuotes:
        case State::InSingleQuotes: {
            const char closing = state == State::InDoubleQuotes ? '"' : '\'';
            if (c == closing) {
                words.push_back(token);
                token.clear();
                state = State::BetweenWords;
            } else if (c == '\n')
                state = State::Ended; // the unfinished quoted word is dropped
            else
                token.push_back(c);
            break;
        }
        case State::Ended: break;
        }
    }
    if (state == State::InWord)
        words.push_back(token);
}
