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
// True for a deciphered text that a page shows as what it is: RTF, or plain text (the page
// shows a text that is no RTF as plain text), which holds no control character but tabs, line
// ends and form feeds. Text deciphered with a key it was not written with is bytes at random,
// which hold such characters: it is not readable.
bool IsReadableText(const std::string& text);
