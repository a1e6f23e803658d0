#pragma once
// The stored form of a page text under a given cipher; the program's own cipher object is
// StaticUnit's to use.

#include <string>

class TQbBlowfish;

// True for the empty text and a text beginning with "{\rtf" (case matters): plain RTF.
bool IsPlainRtf(const std::string& text);
// The RTF text of a stored text: plain RTF comes back as it is; any other is deciphered with
// cipher, whose errors reach the caller.
std::string DecodeEntryText(const std::string& text, TQbBlowfish& cipher);
