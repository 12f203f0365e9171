#pragma once

// Joins the SD / eMMC data trigger to the storage settings pages and the
// conversion: the pages' data-trigger dialog (PA_SD_DataTrigger), the
// command dialog the data-pattern form chooses its command with, and the
// choice between the command and the data trigger for a page converted
// from an SD 3.0 or eMMC capture (the data trigger when the capture's
// data-trigger switch is on). The dialog of trigger type 19 is a row of
// the families' table.
void RegisterSDDataTrigger();
