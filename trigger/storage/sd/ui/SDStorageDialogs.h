#pragma once

// Gives the storage settings pages their SD trigger dialogs: the SD 3.0 and
// eMMC pages' trigger-object dialog and the UHS-II page's legacy SD editor.
// Calling it again registers the same factories.
void RegisterSDStorageDialogs();
