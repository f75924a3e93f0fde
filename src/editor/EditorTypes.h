// Value types shared across the editor engine: coordinates, modes, options, status changes.
#pragma once

#include <QtGlobal>

#include <compare>

// A position between characters of the buffer, both parts 1-based. CharIndex counts
// bytes: 1 is before the first byte of the line, length + 1 after the last; it may lie
// beyond the line end (virtual space) where the options allow.
struct TBufferCoord {
    int CharIndex = 1;
    int LineNumber = 1;

    friend bool operator==(const TBufferCoord&, const TBufferCoord&) = default;
    // Ordered by line, then by char.
    friend std::strong_ordering operator<=>(const TBufferCoord& a, const TBufferCoord& b)
    {
        if (auto c = a.LineNumber <=> b.LineNumber; c != 0) return c;
        return a.CharIndex <=> b.CharIndex;
    }
};

// A screen cell, both parts 1-based: columns count tab expansion and wide characters,
// rows equal lines unless word wrap splits a line into several rows.
struct DisplayCoord {
    int Column = 1;
    int Row = 1;

    friend bool operator==(const DisplayCoord&, const DisplayCoord&) = default;
};

enum TSelectionMode : quint8 { smNormal = 0, smLine = 1, smColumn = 2 };

// A 16-bit editor command code (see EditorCommands.h); 1001 and above are the owner's.
using TEditorCommand = quint16;

// The editor's option set; each value is the bit of its documented bit number.
enum TEditorOption : quint32 {
    eoAltSetsColumnMode = 1u << 0,
    eoAutoIndent = 1u << 1,
    eoAutoSizeMaxScrollWidth = 1u << 2,
    eoDisableScrollArrows = 1u << 3,
    eoDragDropEditing = 1u << 4,
    eoDropFiles = 1u << 5,
    eoEnhanceHomeKey = 1u << 6,
    eoGroupUndo = 1u << 7,
    eoHalfPageScroll = 1u << 8,
    eoHideShowScrollbars = 1u << 9,
    eoKeepCaretX = 1u << 10,
    eoNoCaret = 1u << 11,
    eoNoSelection = 1u << 12,
    eoRightMouseMovesCursor = 1u << 13,
    eoScrollByOneLess = 1u << 14,
    eoScrollHintFollows = 1u << 15,
    eoScrollPastEof = 1u << 16,
    eoScrollPastEol = 1u << 17,
    eoShowScrollHint = 1u << 18,
    eoShowSpecialChars = 1u << 19,
    eoSmartTabDelete = 1u << 20,
    eoSmartTabs = 1u << 21,
    eoSpecialLineDefaultFg = 1u << 22,
    eoTabIndent = 1u << 23,
    eoTabsToSpaces = 1u << 24,
    eoTrimTrailingSpaces = 1u << 25,
};
using TEditorOptions = quint32;

// The options a new editor starts with.
inline constexpr TEditorOptions DefaultEditorOptions =
    eoAutoIndent | eoDragDropEditing | eoGroupUndo | eoScrollPastEol | eoShowScrollHint |
    eoSmartTabDelete | eoSmartTabs | eoTabsToSpaces | eoTrimTrailingSpaces;

// What changed since the last OnStatusChange, as a set of bits.
enum TStatusChange : quint16 {
    scAll = 1u << 0,
    scCaretX = 1u << 1,
    scCaretY = 1u << 2,
    scLeftChar = 1u << 3,
    scTopLine = 1u << 4,
    scInsertMode = 1u << 5,
    scModified = 1u << 6,
    scSelection = 1u << 7,
    scReadOnly = 1u << 8,
};
using TStatusChanges = quint16;

// Modifier keys held with a key or a click.
enum TShiftStateFlag : quint8 { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = quint8;

// A 16-bit shortcut: virtual-key code in the low byte plus these modifier bits; 0 is none.
using TShortCut = quint16;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

enum TEditorCaretType : quint8 { ctVerticalLine, ctHorizontalLine, ctHalfBlock, ctBlock };
