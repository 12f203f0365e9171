#pragma once

#include <QString>

// The three folders the program keeps its own files in. Every folder path
// uses "/" separators and ends in "/", except documentFolder().
//
// - documents folder: the user's documents location; its "PCBased/LUMIDEX/"
//   holds the settings files that are needed before anything else is known;
// - working directory: chosen by the user (environment setting "Working
//   Directory"), by default that settings folder;
// - temporary folder: a folder of this process alone inside "<work>/Temp/".
//   Several instances may share a working directory, and the user's folder
//   may hold a "Temp" of its own, so nothing there is ever emptied wholesale:
//   each process creates "Temp/LUMIDEX-<pid>-<random>/", marks it as the
//   program's and holds an exclusive lock on the marker for its whole life.
//   Only marked folders whose lock can be taken (their process is gone) are
//   removed, by removeStaleTempFolders().
//
// All functions may be called from any thread.

// The documents folder, without trailing "/". Falls back to
// "<home>/KELVARIS_DocumentFolder" when the system names none; empty, after
// a warning through the folder warning handler, when that cannot be created.
QString documentFolder();

// documentFolder() + "/PCBased/LUMIDEX/EnvSettings.vxr"; empty without a
// documents folder.
QString EnvSettingsPath();

// documentFolder() + "/PCBased/LUMIDEX/". Without a documents folder, a
// folder of this user under the system's temporary location instead.
QString DefaultWorkingDirectory();

// The working directory of the settings, or DefaultWorkingDirectory() when
// the settings hold none. Creates the folder's last level when missing.
QString GetWorkingDirectory();

// This process's own temporary folder under GetWorkingDirectory() + "Temp/",
// created and locked on first use (and anew when the working directory has
// changed). When it cannot be created, "<work>/Temp/" itself is returned, so
// later file operations fail at their own places.
QString GetTempDirectory();

// A new file "Vx<pid><n>.tmp" in GetTempDirectory(), n a process-wide counter
// from 0. The file is created empty and exclusively, so the name is this
// caller's alone; a name taken already is skipped.
QString MakeTempFilePath();

// The file a protocol-analyzer page file becomes when its capture is turned
// into a logic-analyzer page: tempFolder + the file's base name (the path
// up to its last ".", after its last "/" or else its last "\\") + "(LA).VKW".
QString convertedLaPagePath(const QString &paPagePath, const QString &tempFolder);

// Deletes the plain, non-hidden files directly in folder and removes its
// empty sub-folders; nothing recursive, failures ignored.
void clearDirectory(const QString &folder);

// Removes the program's temporary folders under tempRoot (default:
// GetWorkingDirectory() + "Temp/") whose owner has died: folders with the
// program's marker whose lock can be taken. Unmarked folders, files and live
// instances' folders stay. Returns the number removed.
int removeStaleTempFolders(const QString &tempRoot = QString());

// Removes this process's own temporary folders and releases their locks;
// runs by itself at normal exit.
void releaseTempDirectories();

// Shows the "Directory not found" warning of documentFolder(). The widget
// library installs a message box; without one the text goes to the log.
using FolderWarningHandler = void (*)(const QString &title, const QString &text);
void setFolderWarningHandler(FolderWarningHandler handler);
// Shows a folder problem through that handler (or the log).
void WarnFolderProblem(const QString &title, const QString &text);

// Tests: replaces the system's documents location (an empty text means that
// the system names none); nullptr restores the system's answer.
void setDocumentsLocationOverride(const QString *location);
