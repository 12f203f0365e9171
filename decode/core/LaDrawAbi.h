#pragma once

// The C interface through which a decoder plug-in with a DrawItQ export
// draws into its decode row. The host hands DrawItQ a draw context and the
// row's window record; the plug-in appends drawing items through the
// context's functions, the host replays them onto the row once DrawItQ
// returns, and then calls DrawItQ once more with every other argument null
// or 0 (items appended during that call are not drawn).
//
// The context and its functions are valid during the DrawItQ call only and
// on the GUI thread only. Every record is made of 32-bit fields, so the
// records have one layout in both builds; the context differs only in the
// width of its function pointers. Coordinates are pixels of the area: the
// window record gives the row's rectangle, and x runs with the samples from
// the first sample at the window's left edge to the last at its right edge.
// Colours are colour words: red in bits 0-7, green 8-15, blue 16-23.
// Plug-ins may include this header alone.

#include <cstddef>
#include <cstdint>

constexpr int32_t LA_DRAW_VERSION = 1;

// Results of the append functions. LA_DRAW_CUT: a text longer than
// LA_DRAW_MAX_TEXT was cut to that length and appended. LA_DRAW_FULL: no
// room for another item (or for its points), refused. LA_DRAW_BAD: a null
// pointer, a negative count, or a style or width outside its range, refused.
constexpr int32_t LA_DRAW_OK = 0;
constexpr int32_t LA_DRAW_CUT = 1;
constexpr int32_t LA_DRAW_FULL = -1;
constexpr int32_t LA_DRAW_BAD = -2;

// Bounds of one drawing pass.
constexpr int32_t LA_DRAW_MAX_ITEMS = 131072;
constexpr int32_t LA_DRAW_MAX_POINTS = 1048576; // polyline points of all items together
constexpr int32_t LA_DRAW_MAX_TEXT = 1048;      // bytes of one text
constexpr int32_t LA_DRAW_MAX_PEN_WIDTH = 64;

// Line styles of a pen record (the index into the host's style table).
constexpr int32_t LA_DRAW_STYLE_SOLID = 0;
constexpr int32_t LA_DRAW_STYLE_DASH = 1;
constexpr int32_t LA_DRAW_STYLE_DOT = 2;
constexpr int32_t LA_DRAW_STYLE_DASH_DOT = 3;
constexpr int32_t LA_DRAW_STYLE_DASH_DOT_DOT = 4;
constexpr int32_t LA_DRAW_STYLE_NONE = 5;
constexpr int32_t LA_DRAW_STYLE_COUNT = 6;

// The kind word of a pen record that makes the host take the pen; a pen
// record of any other kind is kept but leaves the pen as it is.
constexpr int32_t LA_DRAW_PEN_TAKEN = 10;

extern "C" {

// The row's pixel rectangle, as DrawItQ receives it.
struct LA_DRAW_WINDOW
{
    int32_t iLeft;
    int32_t iTop;
    int32_t iWidth;
    int32_t iHeight;
};

struct LA_DRAW_POINT
{
    int32_t x;
    int32_t y;
};

struct LA_DRAW_PEN
{
    uint32_t u32Color;
    int32_t iWidth; // 0 to LA_DRAW_MAX_PEN_WIDTH; 0 draws one pixel wide
    int32_t iStyle; // LA_DRAW_STYLE_*
    int32_t iKind;  // LA_DRAW_PEN_TAKEN
};

struct LA_DRAW_CONTEXT;

// Every function returns one of the LA_DRAW_* results above.
// Pen for the lines that follow.
typedef int32_t (*LaDrawPenFn)(LA_DRAW_CONTEXT *context, const LA_DRAW_PEN *pen);
// Move: starts a path at the point. Line: a line from the path's point to
// this one, drawn at once; the next line starts here. A line before any
// move only sets the start.
typedef int32_t (*LaDrawPointFn)(LA_DRAW_CONTEXT *context, int32_t x, int32_t y);
// count points joined into one polyline.
typedef int32_t (*LaDrawPolylineFn)(LA_DRAW_CONTEXT *context, const LA_DRAW_POINT *points, int32_t count);
// runs polylines: counts[k] points each, taken one after the other from
// points (which holds the sum of the counts).
typedef int32_t (*LaDrawMultiPolylineFn)(LA_DRAW_CONTEXT *context, const int32_t *counts, int32_t runs,
                                         const LA_DRAW_POINT *points);
// One line from (x1, y1) to (x2, y2), apart from any path.
typedef int32_t (*LaDrawSegmentFn)(LA_DRAW_CONTEXT *context, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Colour of the texts that follow (white until set).
typedef int32_t (*LaDrawColorFn)(LA_DRAW_CONTEXT *context, uint32_t color);
// length bytes of 8-bit text (it ends early at a 0 byte) in a box whose
// top-left corner is (x, y), as wide as the text by the context's width
// table and as high as its font height; left-aligned, vertically centred.
typedef int32_t (*LaDrawTextFn)(LA_DRAW_CONTEXT *context, int32_t x, int32_t y, const char *text,
                                int32_t length);

// What DrawItQ receives as its draw context. The plug-in reads the fields
// and calls the functions; it writes nothing.
struct LA_DRAW_CONTEXT
{
    int32_t iSize;    // sizeof(LA_DRAW_CONTEXT) of the host's build
    int32_t iVersion; // 1
    int32_t iMaxItems;
    int32_t iMaxText;
    int32_t iFontHeight;      // pixels, of the font the texts are drawn in
    int32_t iCharWidths[256]; // advance in pixels of each 8-bit character code
    int32_t iStyleCount;      // LA_DRAW_STYLE_COUNT
    LaDrawPenFn pfnPen;       // 1048
    LaDrawPointFn pfnMoveTo;  // x86-64 1056, 32-bit 1052
    LaDrawPointFn pfnLineTo;  // 1064 / 1056
    LaDrawPolylineFn pfnPolyline;
    LaDrawMultiPolylineFn pfnMultiPolyline;
    LaDrawSegmentFn pfnSegment;
    LaDrawColorFn pfnTextColor;
    LaDrawTextFn pfnText; // 1104 / 1076
    void *pHost;          // the host's; not for the plug-in
};

} // extern "C"

static_assert(sizeof(LA_DRAW_WINDOW) == 16, "LA_DRAW_WINDOW");
static_assert(sizeof(LA_DRAW_POINT) == 8, "LA_DRAW_POINT");
static_assert(sizeof(LA_DRAW_PEN) == 16 && offsetof(LA_DRAW_PEN, iKind) == 12, "LA_DRAW_PEN");
static_assert(offsetof(LA_DRAW_CONTEXT, iFontHeight) == 16, "LA_DRAW_CONTEXT");
static_assert(offsetof(LA_DRAW_CONTEXT, iCharWidths) == 20, "LA_DRAW_CONTEXT");
static_assert(offsetof(LA_DRAW_CONTEXT, iStyleCount) == 1044, "LA_DRAW_CONTEXT");
static_assert(offsetof(LA_DRAW_CONTEXT, pfnPen) == 1048, "LA_DRAW_CONTEXT");
static_assert(offsetof(LA_DRAW_CONTEXT, pfnMoveTo) == (sizeof(void *) == 8 ? 1056 : 1052), "LA_DRAW_CONTEXT");
static_assert(offsetof(LA_DRAW_CONTEXT, pfnText) == (sizeof(void *) == 8 ? 1104 : 1076), "LA_DRAW_CONTEXT");
static_assert(offsetof(LA_DRAW_CONTEXT, pHost) == (sizeof(void *) == 8 ? 1112 : 1080), "LA_DRAW_CONTEXT");
static_assert(sizeof(LA_DRAW_CONTEXT) == (sizeof(void *) == 8 ? 1120 : 1084), "LA_DRAW_CONTEXT");
