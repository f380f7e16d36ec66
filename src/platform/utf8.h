#pragma once
// The game's texts are UTF-8. Level files and what the editor types are Latin-1, a byte a
// character: a byte that does not start a well-formed UTF-8 sequence is read as the Latin-1
// character it always was, so both kinds of text show as written.
#include <cstddef>
#include <string>

namespace platform {

// The character at text[at], moving at past it. at < text.size().
char32_t NextCharacter(const std::string& text, size_t& at);
// How many characters the text holds.
size_t CharacterCount(const std::string& text);
// The text's first `count` characters (all of it when it holds fewer).
std::string FirstCharacters(const std::string& text, size_t count);
// The text without its last character.
std::string WithoutLastCharacter(const std::string& text);
// The text without its first character.
std::string WithoutFirstCharacter(const std::string& text);

}  // namespace platform
