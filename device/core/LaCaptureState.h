#pragma once

// The state codes of the progress pairs (progress 0.0 to 1.0, code) that the
// acquisition controller reports to its page. The page shows them with the
// captions named here.
enum LaCaptureState : int
{
    LaStateCapturing = 0,        // "Capturing"
    LaStateTransfer = 1,         // "Data Transferring"
    LaStateProcessing = 2,       // "Data Processing.."
    LaStateWaitScope = 3,        // "Wait For DSO Capture.."
    LaStateFinished = 4,         // "Capture Finished!!"
    LaStatePreTrigger = 7,       // "Pre-Trigger"
    LaStateWaitTrigger = 8,      // "Wait For Trigger"
    LaStatePostTrigger = 9,      // "Post-Trigger"
    LaStateSWFilterStart = 16,   // "SWFilter Start"
    LaStateSWFilterLoad = 17,    // "SWFilter Load"
    LaStateSWFilterSave = 18,    // "SWFilter Save"
    LaStateSWFilterReplace = 19, // "SWFilter Replace"
    LaStateSWFilterFinish = 20,  // "SWFilter Finish"
    LaStateSWFilterClosed = 21,  // "SWFilter Closed"
    // The device stopped answering during the capture; the capture ended
    // without data ("Device Lost!!"). Never followed by a finish.
    LaStateDeviceLost = 22,
};
