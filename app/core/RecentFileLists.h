#pragma once

#include <QString>
#include <QStringList>

class SettingsDocument;

// The recent-path lists. Every list holds at most 10 entries, the most
// recent first, without duplicates.
//
// - the main recent-file list of the start page, in "SystemEnv.vxr":
//   "Recent File Count" and "Recent Files#1" ... (an exact match is a
//   duplicate);
// - named lists of dialogs in "RecentFile.vxr" of the settings folder, list L
//   under L + "Count" and L + "#1" ... (a match without regard to case is a
//   duplicate). Names in use: "SaveCSV", "BatchOutputDir",
//   "BatchTemplateFile", "WFM_FILE", "TRANS_TXT", "TXT_FILE".
//
// Without a documents folder every operation returns false. Entries whose
// text contains "[" cannot be stored and keep the old entry.

constexpr int kRecentListLength = 10;

// The update rules, as pure functions of the list.
QStringList PushRecentFile(QStringList list, const QString &name);
QStringList PushRecentPath(QStringList list, const QString &path);

// True when the stored count is not 0.
bool ReadRecentFiles(QStringList &list);
bool SaveRecentFiles(const QStringList &list);
// Open, Save and Save As record their file here.
bool AddRecentFile(const QString &name);
// Puts the main list's entries into a document being built.
void AddRecentFileEntries(SettingsDocument &document, const QStringList &list);

QString RecentFileListPath();
bool ReadRecentList(const QString &listName, QStringList &list);
bool SaveRecentList(const QString &listName, const QString &path);
