#include "program/StoredText.h"

#include "cipher/QbClass.h"

bool IsPlainRtf(const std::string& text) {
    return text.empty() || text.rfind("{\\rtf", 0) == 0;
}

std::string DecodeEntryText(const std::string& text, TQbBlowfish& cipher) {
    return IsPlainRtf(text) ? text : cipher.DecryptString(text);
}
