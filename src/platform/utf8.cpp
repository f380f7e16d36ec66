/*
 * Walks texts that may mix UTF-8 and Latin-1, one character at a time. NextCharacter decodes and
 * moves the position on by one to four bytes. Counting and cutting step through it, so they agree
 * on where characters begin and never split a well-formed sequence.
 */
#include "platform/utf8.h"

namespace platform {

char32_t NextCharacter(const std::string& text, size_t& at) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t code = lead;
    // 0xC0 and 0xC1 could only begin overlong forms, so they stay single bytes like 0x80 to 0xBF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
    }
    if (extra == 0) {
        ++at;
        return lead;
    }
    for (int i = 1; i <= extra; ++i) {
        if (at + i >= text.size() || (byte(at + i) & 0xC0) != 0x80) {
            // Only the lead is consumed, so the bytes after it are read afresh: 0xE9 then "t"
            // gives two characters.
            ++at;
            return lead;  // not UTF-8: the Latin-1 byte
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and codes past Unicode are no characters.
    const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    // E0 80 AF decodes to 0x2F, below 0x800, so E0 is returned alone.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        ++at;
        return lead;
    }
    at += static_cast<size_t>(extra) + 1;
    return code;
}

size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        NextCharacter(text, at);
    }
    return count;
}

std::string FirstCharacters(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) {
        NextCharacter(text, at);
    }
    return text.substr(0, at);
}

std::string WithoutLastCharacter(const std::string& text) {
    size_t at = 0;
    size_t last = 0;
    while (at < text.size()) {
        // Trails one character behind, and stays 0 for an empty text.
        last = at;
        NextCharacter(text, at);
    }
    return text.substr(0, last);
}

std::string WithoutFirstCharacter(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    size_t at = 0;
    NextCharacter(text, at);
    return text.substr(at);
}

}  // namespace platform
