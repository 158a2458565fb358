#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The delegate and candidate name lists of the name-list file, read through
// the INI cache so a look-up per unit stays cheap.
namespace NameList {

inline constexpr int MaxNameBytes = 21;    // GB2312 bytes, as the old file format allows
inline constexpr int MaxDelegates = 250;
inline constexpr int MaxCandidates = 5;
inline constexpr int MinHeadCount = 1;
inline constexpr int MaxHeadCount = 1250;

// Section name of the current delegate list ("CellListName-A" …); empty when unset.
QString CurrentDelegateSection();
// The name stored for unit (or candidate) number in section; empty when missing.
// Num is not consulted: keys above it still count.
QString NameOf(const QString &section, int number);
// Names 1 … count of section in one read: index 0 is unit 1. A reply handler
// takes them once, not once per unit.
QStringList NamesOf(const QString &section, int count);
// The name of the unit in the current delegate list.
QString CurrentDelegateName(int unit);
// NameEnb/SignInNameEnb is exactly "1" (trimmed).
bool SignInNamesOn();

// Bytes the name takes in GB2312.
int NameBytes(const QString &name);
// The longest head of name that fits in maxBytes, never split inside a character.
QString ClipName(const QString &name, int maxBytes = MaxNameBytes);

// An expected or signed-in count typed by the operator: a decimal 1 … 1250
// after trimming; false for anything else.
// The Num of a list: empty reads as 0; a non-number or a negative one is a
// conversion error. More than the list may hold reads as its limit (250
// delegates, 5 candidates), and `clipped` says so.
int ListCount(const QString &num, int limit, bool *clipped = nullptr);

bool ParseHeadCount(const QString &text, int *count);

// [0] the candidate count as stored, [1] … [5] the names of candidates 1 … 5.
using CandidateNameArray = std::array<QString, 6>;
// Fills names from the current candidate list when NameEnb/SeleNameEnb is
// exactly "1"; otherwise returns false and leaves names as they were.
bool LoadCandidateNames(CandidateNameArray &names);

} // namespace NameList
