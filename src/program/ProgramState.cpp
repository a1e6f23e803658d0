// The program-wide state with its initial values.
#include "program/ProgramState.h"

QString AppFolder;
QString IniPath;
bool DatabaseReadOnly = false;
// Stays null until the main window sets it; EncodeEntryText and the cipher form of DecodeEntryText
// raise std::logic_error meanwhile.
TQbBlowfish* EntryCipher = nullptr;
TDataModule1* DataModule1 = nullptr;
qb::FontChoice DefaultFont1;
qb::FontChoice DefaultFont2;
qb::FontChoice DefaultFont3;
QDate CalendarDate;
// NextPageId adds one before it makes the id, so starting at 0 gives "1" as the first id.
std::int32_t PageCounter = 0;
bool FirstShow = false;

const QString ProductTitle = QStringLiteral("Quillbrook");
const QString FullTitle = QStringLiteral("Quillbrook - The Marlowick");
const QString WebSiteAddress = QStringLiteral("https://www.quillbrook.net/");

std::uint32_t HighlightColor = 0x00E1AF97;
std::uint32_t BackgroundColor = 0x00914A28;
std::uint32_t BackgroundFontColor = 0x00FFFFFF;
std::uint32_t SelectedTabColor = 0x00008000;
std::uint32_t SelTabBorderColor = 0x00914A28;
