/*
 * Holds the text menus from which a frame field's value can be picked, one constant array per kind
 * of field. A field row points to its menu through valueTexts, and several rows may share one. The
 * header declares the arrays extern without a size, so a reader elsewhere must walk to the closing
 * nullptr. Including that header also matters for linking: a const array at namespace scope would
 * otherwise be local to this file.
 */
#include "SDFrameFields.h"

// The value menus of the fields: the don't-care entry first, then a value in
// the trigger value notation, a blank and its meaning.

const char *const ErrorBitTexts[] = {"X (Any)", "0 (no error)", "1 (error)", nullptr};
const char *const ProtectBitTexts[] = {"X (Any)", "0 (not protected)", "1 (protected)", nullptr};
const char *const LockBitTexts[] = {"X (Any)", "0 (card unlocked)", "1 (card locked)", nullptr};
// Zero is the good outcome here, as in the error menu, so a success is matched with 0.
const char *const SuccessBitTexts[] = {"X (Any)", "0 (success)", "1 (failure)", nullptr};
// The bit disables, so its polarity is the reverse of AppCmdBitTexts; swapping the two menus would
// invert the meaning shown.
const char *const EccDisableBitTexts[] = {"X (Any)", "0 (enabled)", "1 (disabled)", nullptr};
const char *const AppCmdBitTexts[] = {"X (Any)", "0 (disabled)", "1 (enabled)", nullptr};
const char *const EraseResetBitTexts[] = {"X (Any)", "0 (cleared)", "1 (set)", nullptr};
// The code is a power of two: 9h gives 2^9 = 512 bytes. The menu starts at 9h, so an entry's
// position is not its value.
const char *const SdReadBlLenTexts[] = {"Xh (Any)", "9h (512 Bytes)", "Ah (1024 Bytes)", "Bh (2048 Bytes)", nullptr};
const char *const SdCurrentStateTexts[] = {"Xh (Any)", "0h (Idle)", "1h (Ready)", "2h (Ident)", "3h (Stby)", "4h (Tran)", "5h (Data)", "6h (Rcv)", "7h (Prg)", "8h (Dis)", nullptr};
const char *const ReadyBitTexts[] = {"X (Any)", "0 (not ready)", "1 (ready)", nullptr};
// Scales the multiplier from TaacValueTexts: unit 6h (1ms) with value 5h (2.0) is 2.0 ms.
const char *const TaacUnitTexts[] = {"Xh (Any)", "0h (1ns)", "1h (10ns)", "2h (100ns)", "3h (1us)", "4h (10us)", "5h (100us)", "6h (1ms)", "7h (10ms)", nullptr};
const char *const TaacValueTexts[] = {"Xh (Any)", "1h (1.0)", "2h (1.2)", "3h (1.3)", "4h (1.5)", "5h (2.0)", "6h (2.5)", "7h (3.0)", "8h (3.5)", "9h (4.0)", "Ah (4.5)", "Bh (5.0)", "Ch (5.5)", "Dh (6.0)", "Eh (7.0)", "Fh (8.0)", nullptr};
const char *const SdCsdStructureTexts[] = {"Xh (Any)", "0h (Verion 1.0)", "1h (Verion 2.0)", nullptr};
const char *const TranSpeedUnitTexts[] = {"Xh (Any)", "0h (100kbit/s)", "1h (1Mbit/s)", "2h (10Mbit/s)", "3h (100Mbit/s)", nullptr};
// Multiplies the rate in TranSpeedUnitTexts: value 6h (2.5) with unit 2h (10Mbit/s) is 25 Mbit/s.
const char *const TranSpeedValueTexts[] = {"Xh (Any)", "1h (1.0)", "2h (1.2)", "3h (1.3)", "4h (1.5)", "5h (2.0)", "6h (2.5)", "7h (3.0)", "8h (3.5)", "9h (4.0)", "Ah (4.5)", "Bh (5.0)", "Ch (5.5)", "Dh (6.0)", "Eh (7.0)", "Fh (8.0)", nullptr};
const char *const VddCurrMinTexts[] = {"Xh (Any)", "0h 0.5mA", "1h 1mA", "2h 5mA", "3h 10mA", "4h 25mA", "5h 35mA", "6h 60mA", "7h 100mA", nullptr};
// The same code means a different current than in VddCurrMinTexts: 3h is 25mA here but 10mA there,
// so the two menus are not interchangeable.
const char *const VddCurrMaxTexts[] = {"Xh (Any)", "0h 1mA", "1h 5mA", "2h 10mA", "3h 25mA", "4h 35mA", "5h 45mA", "6h 80mA", "7h 200mA", nullptr};
const char *const IoCurrentStateTexts[] = {"Xh (Any)", "1h (DIS)", "2h (CMD)", "3h (TRN)", nullptr};
const char *const VoltageAcceptedTexts[] = {"Xh (Any)", "1h (2.7-3.6V)", nullptr};
const char *const SwitchModeTexts[] = {"X (Any)", "0 (Check function)", "1 (Switch function)", nullptr};
const char *const RdWrBitTexts[] = {"X (Any)", "0 (Write)", "1 (Read)", nullptr};
const char *const SpeedClassControlTexts[] = {"Xh (Any)", "0h (Start Recording)", "1h (Create DIR)", "2h (End Recording without Move)", "3h (End Recording with Move)", nullptr};
// Matches the SD states up to 8h, then adds two that SdCurrentStateTexts lacks.
const char *const MmcCurrentStateTexts[] = {"Xh (Any)", "0h (Idle)", "1h (Ready)", "2h (Ident)", "3h (Stby)", "4h (Tran)", "5h (Data)", "6h (Rcv)", "7h (Prg)", "8h (Dis)", "9h (Btst)", "Ah (Slp)", nullptr};
const char *const SwitchErrorTexts[] = {"Xh (Any)", "0h (No error)", "1h (Switch error)", nullptr};
const char *const ExceptionEventTexts[] = {"Xh (Any)", "0h (No event)", "1h (An exception event has occurred)", nullptr};
// 3h names no version itself; it refers to the EXT_CSD register.
const char *const MmcCsdStructureTexts[] = {"Xh (Any)", "0h (CSD version No. 1.0)", "1h (CSD version No. 1.1)", "2h (CSD version No. 1.2)", "3h (Version is coded in the EXT_CSD register)", nullptr};
// Codes 0h to Eh are powers of two, so Ch is 2^12 = 4096 bytes; Fh breaks the pattern and gives no
// length.
const char *const MmcReadBlLenTexts[] = {"Xh (Any)", "0h (1 Byte)", "1h (2 Bytes)", "2h (4 Bytes)", "3h (8 Bytes)", "4h (16 Bytes)", "5h (32 Bytes)", "6h (64 Bytes)", "7h (128 Bytes)", "8h (256 Bytes)", "9h (512 Bytes)", "Ah (1024 Bytes)", "Bh (2048 Bytes)", "Ch (4096 Bytes)", "Dh (8192 Bytes)", "Eh (16k Bytes)", "Fh (Extension)", nullptr};
const char *const MmcEccTexts[] = {"Xh (Any)", "0h (None)", "1h (BCH)", nullptr};
const char *const CbxTexts[] = {"Xh (Any)", "0h (Device, removable)", "1h (BGA, Discrete embedded)", "2h (POP)", nullptr};
const char *const MdtMonthTexts[] = {"Xh (Any)", "1h (January)", "2h (February)", "3h (March)", "4h (April)", "5h (May)", "6h (June)", "7h (July)", "8h (August)", "9h (September)", "Ah (October)", "Bh (November)", "Ch (December)", nullptr};
// Four bits cover 16 years, so a code is 1997 + n or, one cycle later, 2013 + n: Ch is 2009 or
// 2025. The last three codes have a single reading.
const char *const MdtYearTexts[] = {"Xh (Any)", "0h (1997, or 2013)", "1h (1998, or 2014)", "2h (1999, or 2015)", "3h (2000, or 2016)", "4h (2001, or 2017)", "5h (2002, or 2018)", "6h (2003, or 2019)", "7h (2004, or 2020)", "8h (2005, or 2021)", "9h (2006, or 2022)", "Ah (2007, or 2023)", "Bh (2008, or 2024)", "Ch (2009, or 2025)", "Dh (2010 only)", "Eh (2011 only)", "Fh (2012 only)", nullptr};
// 1h has no entry, so sector mode stands second among the values yet encodes 2h; take the value
// from the text, not the index.
const char *const AccessModeTexts[] = {"Xh (Any)", "0h (byte mode)", "2h (sector mode)", nullptr};
const char *const DataDirectionTexts[] = {"X (Any)", "0 (Write)", "1 (Read)", nullptr};
const char *const PriorityTexts[] = {"X (Any)", "0 (Simple)", "1 (High)", nullptr};
