/*
 * Tells plain RTF from cipher text and deciphers the latter with a given cipher; IsReadableText
 * judges a deciphered result by its control bytes.
 */
#include "program/StoredText.h"

#include "cipher/QbClass.h"

#include <algorithm>

bool IsPlainRtf(const std::string& text) {
    // rfind from position 0 matches only at the start, so it tests the prefix.
    return text.empty() || text.rfind("{\\rtf", 0) == 0;
}

std::string DecodeEntryText(const std::string& text, TQbBlowfish& cipher) {
    return IsPlainRtf(text) ? text : cipher.DecryptString(text);
}

bool IsReadableText(const std::string& text) {
    if (IsPlainRtf(text)) {
        return true;
    }
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Delete (0x7F) counts as a control byte as well; bytes from 0x80 up pass, so UTF-8 text
        // stays readable.
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') ||
               byte == 0x7F;
    });
}
