#include "protocol/pmbus/core/PMBusCommandTable.h"

namespace PMBusCommandTable {

// Indexed by the command byte; four codes a line.
const char *const kCommandNames[kCommandCount] = {
    /* 00 */ "PAGE", "OPERATION", "ON_OFF_CONFIG", "CLEAR_FAULTS",
    /* 04 */ "PHASE", "PAGE_PLUS_WRITE", "PAGE_PLUS_READ", "Reserved",
    /* 08 */ "Reserved", "Reserved", "Reserved", "Reserved",
    /* 0C */ "Reserved", "Reserved", "Reserved", "Reserved",
    /* 10 */ "WRITE_PROTECT", "STORE_DEFAULT_ALL", "RESTORE_DEFAULT_ALL", "STORE_DEFAULT_CODE",
    /* 14 */ "RESTORE_DEFAULT_CODE", "STORE_USER_ALL", "RESTORE_USER_ALL", "STORE_USER_CODE",
    /* 18 */ "RESTORE_USER_CODE", "CAPABILITY", "QUERT", "SMBALERT_MASK",
    /* 1C */ "Reserved", "Reserved", "Reserved", "Reserved",
    /* 20 */ "VOUT_MODE", "VOUT_COMMAND", "VOUT_TRIM", "VOUT_CAL_OFFSET",
    /* 24 */ "VOUT_MAX", "VOUT_MARGIN_HIGH", "VOUT_MARGIN_LOW", "VOUT_TRANSITION_RATE",
    /* 28 */ "VOUT_DROOP", "VOUT_SCALE_LOOP", "VOUT_SCALE_MONITOR", "Reserved",
    /* 2C */ "Reserved", "Reserved", "Reserved", "Reserved",
    /* 30 */ "COEFFICIENTS", "POUT_MAX", "MAX_DUTY", "FREQUENCY_SWITCH",
    /* 34 */ "Reserved", "VIN_ON", "VIN_OFF", "INTERLEAVE",
    /* 38 */ "IOUT_CAL_GAIN", "IOUT_CAL_OFFSET", "FAN_COFIG_1_2", "FAN_COMMAND_1",
    /* 3C */ "FAN_COMMAND_2", "FAN_CONFIG_3_4", "FAN_COMMAND_3", "FAN_COMMAND_4",
    /* 40 */ "VOUT_OV_FAULT_LIMIT", "VOUT_OV_FAULT_RESPONSE", "VOUT_OV_WARN_LIMIT", "VOUT_UV_WARN_LIMIT",
    /* 44 */ "VOUT_UV_FAULT_LIMIT", "VOUT_UV_FAULT_RESPONSE", "IOUT_OC_FAULT_LIMIT", "IOUT_OC_FAULT_RESPONSE",
    /* 48 */ "IOUT_OC_LV_FAULT_LIMIT", "IOUT_OC_LV_FAULT_RESPONSE", "IOUT_OC_WARN_LIMIT", "IOUT_UC_FAULT_LIMIT",
    /* 4C */ "IOUT_UC_FAULT_RESPONSE", "Reserved", "Reserved", "OT_FAULT_LIMIT",
    /* 50 */ "OT_FAULT_RESPONSE", "OT_WARN_LIMIT", "UT_WARN_LIMIT", "UT_FAULT_LIMIT",
    /* 54 */ "UT_FAULT_RESPONSE", "VIN_OV_FAULT_LIMIT", "VIN_OV_FAULT_RESPONSE", "VIN_OV_WARN_LIMIT",
    /* 58 */ "VIN_UV_WARN_LIMIT", "VIN_UV_FAULT_LIMIT", "VIN_UV_FAULT_RESPONSE", "IIN_OC_FAULT_LIMIT",
    /* 5C */ "IIN_OC_FAULT_RESPONSE", "IIN_OC_WARN_LIMIT", "POWER_GOOD_ON", "POWER_GOOD_OFF",
    /* 60 */ "TON_DELAY", "TON_RISE", "TON_MAX_FAULT_LIMIT", "TON_MAX_FAULT_RESPONSE",
    /* 64 */ "TOFF_DELAY", "TOFF_FALL", "TOFF_MAX_WARN_LIMIT", "Reserved (Was Used In Rev. 1.0)",
    /* 68 */ "POUT_OP_FAULT_LIMIT", "POUT_OP_FAULT_RESPONSE", "POUT_OP_WARN_LIMIT", "PIN_OP_WARN_LIMIT",
    /* 6C */ "Reserved", "Reserved", "Reserved", "Reserved",
    /* 70 */ "Reserved (Test Input Fuse A)", "Reserved (Test Input Fuse B)", "Reserved (Test Input OR-ing A)", "Reserved (Test Input OR-ing B)",
    /* 74 */ "Reserved (Test Output OR-ing)", "Reserved", "Reserved", "Reserved",
    /* 78 */ "STATUS_BYTE", "STATUS_WORD", "STATUS_VOUT", "STATUS_IOUT",
    /* 7C */ "STATUS_INPUT", "STATUS_TEMPERATURE", "STATUS_CML", "STATUS_OTHER",
    /* 80 */ "STATUS_MFR_SPECIFIC", "STATUS_FANS_1_2", "STATUS_FANS_3_4", "Reserved",
    /* 84 */ "Reserved", "Reserved", "READ_EIN", "READ_EOUT",
    /* 88 */ "READ_VIN", "READ_IIN", "READ_VCAP", "READ_VOUT",
    /* 8C */ "READ_IOUT", "READ_TEMPERATURE_1", "READ_TEMPERATURE_2", "READ_TEMPERATURE_3",
    /* 90 */ "READ_FAN_SPEED_1", "READ_FAN_SPEED_2", "READ_FAN_SPEED_3", "READ_FAN_SPEED_4",
    /* 94 */ "READ_DUTY_CYCLE", "READ_FREQUENCY", "READ_POUT", "READ_PIN",
    /* 98 */ "PMBUS_REVISION", "MFR_ID", "MFR_MODEL", "MFR_REVISION",
    /* 9C */ "MFR_LOCATION", "MFR_DATE", "MFR_SERIAL", "APP_PROFILE_SUPPORT",
    /* A0 */ "MFR_VIN_MIN", "MFR_VIN_MAX", "MFR_IIN_MAX", "MFR_PIN_MAX",
    /* A4 */ "MFR_VOUT_MIN", "MFR_VOUT_MAX", "MFR_IOUT_MAX", "MFR_POUT_MAX",
    /* A8 */ "MFR_TAMBIENT_MAX", "MFR_TAMBIENT_MIN", "MFR_EFFICIENCY_LL", "MFR_EFFICIENCY_HL",
    /* AC */ "MFR_PIN_ACCURACY", "IC_DEVICE_ID", "IC_DEVICE_REV", "Reserved",
    /* B0 */ "USER_DATA_00", "USER_DATA_01", "USER_DATA_02", "USER_DATA_03",
    /* B4 */ "USER_DATA_04", "USER_DATA_05", "USER_DATA_06", "USER_DATA_07",
    /* B8 */ "USER_DATA_08", "USER_DATA_09", "USER_DATA_10", "USER_DATA_11",
    /* BC */ "USER_DATA_12", "USER_DATA_13", "USER_DATA_14", "USER_DATA_15",
    /* C0 */ "MFR_MAX_TEMP_1", "MFR_MAX_TEMP_2", "MFR_MAX_TEMP_3", "Reserved",
    /* C4 */ "Reserved", "Reserved", "Reserved", "Reserved",
    /* C8 */ "Reserved", "Reserved", "Reserved", "Reserved",
    /* CC */ "Reserved", "Reserved", "Reserved", "Reserved",
    /* D0 */ "MFR_SPECIFIC_00", "MFR_SPECIFIC_01", "MFR_SPECIFIC_02", "MFR_SPECIFIC_03",
    /* D4 */ "MFR_SPECIFIC_04", "MFR_SPECIFIC_05", "MFR_SPECIFIC_06", "MFR_SPECIFIC_07",
    /* D8 */ "MFR_SPECIFIC_08", "MFR_SPECIFIC_09", "MFR_SPECIFIC_10", "MFR_SPECIFIC_11",
    /* DC */ "MFR_SPECIFIC_12", "MFR_SPECIFIC_13", "MFR_SPECIFIC_14", "MFR_SPECIFIC_15",
    /* E0 */ "MFR_SPECIFIC_16", "MFR_SPECIFIC_17", "MFR_SPECIFIC_18", "MFR_SPECIFIC_19",
    /* E4 */ "MFR_SPECIFIC_20", "MFR_SPECIFIC_21", "MFR_SPECIFIC_22", "MFR_SPECIFIC_23",
    /* E8 */ "MFR_SPECIFIC_24", "MFR_SPECIFIC_25", "MFR_SPECIFIC_26", "MFR_SPECIFIC_27",
    /* EC */ "MFR_SPECIFIC_28", "MFR_SPECIFIC_29", "MFR_SPECIFIC_30", "MFR_SPECIFIC_31",
    /* F0 */ "MFR_SPECIFIC_32", "MFR_SPECIFIC_33", "MFR_SPECIFIC_34", "MFR_SPECIFIC_35",
    /* F4 */ "MFR_SPECIFIC_36", "MFR_SPECIFIC_37", "MFR_SPECIFIC_38", "MFR_SPECIFIC_39",
    /* F8 */ "MFR_SPECIFIC_40", "MFR_SPECIFIC_41", "MFR_SPECIFIC_42", "MFR_SPECIFIC_43",
    /* FC */ "MFR_SPECIFIC_44", "MFR_SPECIFIC_45", "MFR_SPECIFIC_COMMAND_EXT", "PMBUS_COMMAND_EXT",
};

const char *CommandName(quint8 code)
{
    return kCommandNames[code];
}

bool IsExtendedPrefix(quint8 code)
{
    return code == kMfrSpecificCommandExt || code == kPmbusCommandExt;
}

} // namespace PMBusCommandTable
