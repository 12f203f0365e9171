/*
 * Supplies the constant data that describes each supported Hameg and Rohde & Schwarz model: name,
 * bandwidth, sample rate, record depth, channel count and family. For Rohde & Schwarz, a text
 * found in the identity answer leads through RsIdentityTable to a row index of RsModelTable. Those
 * two tables are tied by position alone, so a row inserted in the middle of RsModelTable shifts
 * what the later indexes mean.
 */
#include "dso/core/HamegRsModels.h"

// Fills a row by position, so the arguments must keep the member order of DsoModelRecord. The five
// trailing numbers are the same for all Hameg rows, the End row included, and are kept here once.
#define HAMEG_ROW(name, bandwidth, rate, depth, channels, family)                                            \
    {                                                                                                        \
        name, bandwidth, rate, depth, channels, family,                                                      \
        {                                                                                                    \
            0, 1, 0, 0, 6                                                                                    \
        }                                                                                                    \
    }

// In the HMO3000 rows the depth follows the channel count: 8000000 with two channels, 4000000 with
// four. A new model belongs before the End row, since a search that stops there never reaches a
// later one.
const DsoModelRecord HamegModelTable[] = {
    HAMEG_ROW("HMO3032", 300000000ULL, 2000000000ULL, 8000000, 2, 0),
    HAMEG_ROW("HMO3034", 300000000ULL, 2000000000ULL, 4000000, 4, 0),
    HAMEG_ROW("HMO3042", 400000000ULL, 2000000000ULL, 8000000, 2, 0),
    HAMEG_ROW("HMO3044", 400000000ULL, 2000000000ULL, 4000000, 4, 0),
    HAMEG_ROW("HMO3052", 500000000ULL, 2000000000ULL, 8000000, 2, 0),
    HAMEG_ROW("HMO3054", 500000000ULL, 2000000000ULL, 4000000, 4, 0),
    HAMEG_ROW("HMO2022", 200000000ULL, 2000000000ULL, 1000000, 2, 0),
    HAMEG_ROW("HMO2024", 200000000ULL, 2000000000ULL, 1000000, 4, 0),
    HAMEG_ROW("HMO1002", 50000000ULL, 512000000ULL, 512000, 2, 1),
    HAMEG_ROW("End", 0, 0, 0, 0, 0),
};

#undef HAMEG_ROW

// Same shape as the Hameg macro, with 7 instead of 6 as the last trailing number. Sample rates
// here reach 10000000000, which does not fit in 32 bits.
#define RS_ROW(name, bandwidth, rate, depth, channels, family)                                               \
    {                                                                                                        \
        name, bandwidth, rate, depth, channels, family,                                                      \
        {                                                                                                    \
            0, 1, 0, 0, 7                                                                                    \
        }                                                                                                    \
    }

// Rows count from 0: RTO1002 is row 0, RTO1044 row 6, RTE1022 row 7 and RTE1204 row 18. For
// example, the text 1326.2000k24 maps to 8, the RTE1024. Adding a model just before the End row
// keeps the existing indexes valid.
const DsoModelRecord RsModelTable[] = {
    RS_ROW("RTO1002", 600000000ULL, 10000000000ULL, 20000000, 2, 0),
    RS_ROW("RTO1004", 600000000ULL, 10000000000ULL, 20000000, 4, 0),
    RS_ROW("RTO1012", 1000000000ULL, 10000000000ULL, 20000000, 2, 0),
    RS_ROW("RTO1014", 1000000000ULL, 10000000000ULL, 20000000, 4, 0),
    RS_ROW("RTO1022", 2000000000ULL, 10000000000ULL, 20000000, 2, 0),
    RS_ROW("RTO1024", 2000000000ULL, 10000000000ULL, 20000000, 4, 0),
    RS_ROW("RTO1044", 4000000000ULL, 10000000000ULL, 20000000, 4, 0),
    RS_ROW("RTE1022", 200000000ULL, 5000000000ULL, 10000000, 2, 1),
    RS_ROW("RTE1024", 200000000ULL, 5000000000ULL, 10000000, 4, 1),
    RS_ROW("RTE1032", 350000000ULL, 5000000000ULL, 10000000, 2, 1),
    RS_ROW("RTE1034", 350000000ULL, 5000000000ULL, 10000000, 4, 1),
    RS_ROW("RTE1052", 500000000ULL, 5000000000ULL, 10000000, 2, 1),
    RS_ROW("RTE1054", 500000000ULL, 5000000000ULL, 10000000, 4, 1),
    RS_ROW("RTE1102", 1000000000ULL, 5000000000ULL, 10000000, 2, 1),
    RS_ROW("RTE1104", 1000000000ULL, 5000000000ULL, 10000000, 4, 1),
    RS_ROW("RTE1152", 1500000000ULL, 5000000000ULL, 10000000, 2, 1),
    RS_ROW("RTE1154", 1500000000ULL, 5000000000ULL, 10000000, 4, 1),
    RS_ROW("RTE1202", 2000000000ULL, 5000000000ULL, 10000000, 2, 1),
    RS_ROW("RTE1204", 2000000000ULL, 5000000000ULL, 10000000, 4, 1),
    RS_ROW("End", 0, 0, 0, 0, 0),
};

#undef RS_ROW

// The RTE models answer with one of two order numbers (the newer one first).
const RsIdentityRow RsIdentityTable[] = {
    {0, "1000k02"},       {1, "1000k04"},       {2, "1000k12"},       {3, "1000k14"},
    {4, "1000k22"},       {5, "1000k24"},       {6, "1000k44"},       {7, "1326.2000k22"},
    {7, "1317.2500k22"},  {8, "1326.2000k24"},  {8, "1317.2500k24"},  {9, "1326.2000k32"},
    {9, "1317.2500k32"},  {10, "1326.2000k34"}, {10, "1317.2500k34"}, {11, "1326.2000k52"},
    {11, "1317.2500k52"}, {12, "1326.2000k54"}, {12, "1317.2500k54"}, {13, "1326.2000k62"},
    {13, "1317.2500k02"}, {14, "1326.2000k64"}, {14, "1317.2500k04"}, {15, "1326.2000k72"},
    {16, "1326.2000k74"}, {17, "1326.2000k82"}, {18, "1326.2000k84"}, {-1, nullptr},
};
