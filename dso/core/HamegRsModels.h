#pragma once

#include "dso/core/DsoModelRecord.h"

// The model tables of the Hameg and the Rohde & Schwarz drivers (each ends
// with its "End" row) and the table that maps a Rohde & Schwarz identity
// text (the instrument's order number) to a row of its model table.

extern const DsoModelRecord HamegModelTable[];
extern const DsoModelRecord RsModelTable[];

// Family of the Hameg rows: 0 the HMO2000/3000 series, 1 the HMO1002.
// Family of the Rohde & Schwarz rows: 0 RTO, 1 RTE.
enum : int
{
    HamegFamilyHmo = 0,
    HamegFamilyHmo1002 = 1,
    RsFamilyRto = 0,
    RsFamilyRte = 1
};

struct RsIdentityRow
{
    int ModelIndex;    // row of RsModelTable; -1 ends the table
    const char *Match; // text looked for in the identity answer
};

extern const RsIdentityRow RsIdentityTable[];
