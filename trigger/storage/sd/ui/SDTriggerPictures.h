#pragma once

// Makes the SD trigger dialogs' pictures reachable by their resource paths
// (":/icon/res/Toolbox_Show.png", ":/icon/res/Toolbox_Hide.png",
// ":/image/res/CRC_Idle.png", ":/image/res/CMD_Idle.png", and the data
// trigger's pattern diagram and probe pictures); a dialog that shows one
// calls it before. Calling it again does nothing more.
void LoadSDTriggerPictures();
