// Editor command codes and their names, used wherever commands are shown or stored.
#pragma once

#include "editor/EditorTypes.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Navigation; the same code plus 100 moves while extending the selection.
inline constexpr TEditorCommand ecNone = 0;
inline constexpr TEditorCommand ecLeft = 1;
inline constexpr TEditorCommand ecRight = 2;
inline constexpr TEditorCommand ecUp = 3;
inline constexpr TEditorCommand ecDown = 4;
inline constexpr TEditorCommand ecWordLeft = 5;
inline constexpr TEditorCommand ecWordRight = 6;
inline constexpr TEditorCommand ecLineStart = 7;
inline constexpr TEditorCommand ecLineEnd = 8;
inline constexpr TEditorCommand ecPageUp = 9;
inline constexpr TEditorCommand ecPageDown = 10;
inline constexpr TEditorCommand ecPageLeft = 11;
inline constexpr TEditorCommand ecPageRight = 12;
inline constexpr TEditorCommand ecPageTop = 13;
inline constexpr TEditorCommand ecPageBottom = 14;
inline constexpr TEditorCommand ecEditorTop = 15;
inline constexpr TEditorCommand ecEditorBottom = 16;
inline constexpr TEditorCommand ecGotoXY = 17; // data: the target TBufferCoord

// Added to a navigation code to give its selection-extending twin.
inline constexpr TEditorCommand ecSelection = 100;

inline constexpr TEditorCommand ecSelLeft = ecLeft + ecSelection;
inline constexpr TEditorCommand ecSelRight = ecRight + ecSelection;
inline constexpr TEditorCommand ecSelUp = ecUp + ecSelection;
inline constexpr TEditorCommand ecSelDown = ecDown + ecSelection;
inline constexpr TEditorCommand ecSelWordLeft = ecWordLeft + ecSelection;
inline constexpr TEditorCommand ecSelWordRight = ecWordRight + ecSelection;
inline constexpr TEditorCommand ecSelLineStart = ecLineStart + ecSelection;
inline constexpr TEditorCommand ecSelLineEnd = ecLineEnd + ecSelection;
inline constexpr TEditorCommand ecSelPageUp = ecPageUp + ecSelection;
inline constexpr TEditorCommand ecSelPageDown = ecPageDown + ecSelection;
inline constexpr TEditorCommand ecSelPageLeft = ecPageLeft + ecSelection;
inline constexpr TEditorCommand ecSelPageRight = ecPageRight + ecSelection;
inline constexpr TEditorCommand ecSelPageTop = ecPageTop + ecSelection;
inline constexpr TEditorCommand ecSelPageBottom = ecPageBottom + ecSelection;
inline constexpr TEditorCommand ecSelEditorTop = ecEditorTop + ecSelection;
inline constexpr TEditorCommand ecSelEditorBottom = ecEditorBottom + ecSelection;
inline constexpr TEditorCommand ecSelGotoXY = ecGotoXY + ecSelection;

// Other view commands.
inline constexpr TEditorCommand ecSelectAll = 199;
inline constexpr TEditorCommand ecCopy = 201;
inline constexpr TEditorCommand ecScrollUp = 211;
inline constexpr TEditorCommand ecScrollDown = 212;
inline constexpr TEditorCommand ecScrollLeft = 213;
inline constexpr TEditorCommand ecScrollRight = 214;
inline constexpr TEditorCommand ecInsertMode = 221;
inline constexpr TEditorCommand ecOverwriteMode = 222;
inline constexpr TEditorCommand ecToggleMode = 223;
inline constexpr TEditorCommand ecNormalSelect = 231;
inline constexpr TEditorCommand ecColumnSelect = 232;
inline constexpr TEditorCommand ecLineSelect = 233;
inline constexpr TEditorCommand ecMatchBracket = 250;
inline constexpr TEditorCommand ecCommentBlock = 251;
inline constexpr TEditorCommand ecGotoMarker0 = 301; // ... ecGotoMarker9 = 310
inline constexpr TEditorCommand ecGotoMarker1 = 302;
inline constexpr TEditorCommand ecGotoMarker2 = 303;
inline constexpr TEditorCommand ecGotoMarker3 = 304;
inline constexpr TEditorCommand ecGotoMarker4 = 305;
inline constexpr TEditorCommand ecGotoMarker5 = 306;
inline constexpr TEditorCommand ecGotoMarker6 = 307;
inline constexpr TEditorCommand ecGotoMarker7 = 308;
inline constexpr TEditorCommand ecGotoMarker8 = 309;
inline constexpr TEditorCommand ecGotoMarker9 = 310;
inline constexpr TEditorCommand ecSetMarker0 = 351; // ... ecSetMarker9 = 360
inline constexpr TEditorCommand ecSetMarker1 = 352;
inline constexpr TEditorCommand ecSetMarker2 = 353;
inline constexpr TEditorCommand ecSetMarker3 = 354;
inline constexpr TEditorCommand ecSetMarker4 = 355;
inline constexpr TEditorCommand ecSetMarker5 = 356;
inline constexpr TEditorCommand ecSetMarker6 = 357;
inline constexpr TEditorCommand ecSetMarker7 = 358;
inline constexpr TEditorCommand ecSetMarker8 = 359;
inline constexpr TEditorCommand ecSetMarker9 = 360;
// Run by the editor itself when it gains and loses the focus. They have no name and no
// built-in action; they exist so that the owner's command events see focus changes.
inline constexpr TEditorCommand ecGotFocus = 480;
inline constexpr TEditorCommand ecLostFocus = 481;
inline constexpr TEditorCommand ecContextHelp = 490;

// Editing commands; a read-only editor ignores every code from EditingCommandFirst to
// EditingCommandLast.
inline constexpr TEditorCommand ecDeleteLastChar = 501;
inline constexpr TEditorCommand ecDeleteChar = 502;
inline constexpr TEditorCommand ecDeleteWord = 503;
inline constexpr TEditorCommand ecDeleteLastWord = 504;
inline constexpr TEditorCommand ecDeleteBOL = 505;
inline constexpr TEditorCommand ecDeleteEOL = 506;
inline constexpr TEditorCommand ecDeleteLine = 507;
inline constexpr TEditorCommand ecClearAll = 508;
inline constexpr TEditorCommand ecLineBreak = 509;
inline constexpr TEditorCommand ecInsertLine = 510;
inline constexpr TEditorCommand ecChar = 511; // with the character argument
inline constexpr TEditorCommand ecImeStr = 550; // data: the composed string
inline constexpr TEditorCommand ecUndo = 601;
inline constexpr TEditorCommand ecRedo = 602;
inline constexpr TEditorCommand ecCut = 603;
inline constexpr TEditorCommand ecPaste = 604;
inline constexpr TEditorCommand ecBlockIndent = 610;
inline constexpr TEditorCommand ecBlockUnindent = 611;
inline constexpr TEditorCommand ecTab = 612;
inline constexpr TEditorCommand ecShiftTab = 613;
inline constexpr TEditorCommand ecUpperCase = 620;
inline constexpr TEditorCommand ecLowerCase = 621;
inline constexpr TEditorCommand ecToggleCase = 622;
inline constexpr TEditorCommand ecTitleCase = 623;
inline constexpr TEditorCommand ecUpperCaseBlock = 625;
inline constexpr TEditorCommand ecLowerCaseBlock = 626;
inline constexpr TEditorCommand ecToggleCaseBlock = 627;
inline constexpr TEditorCommand ecString = 630;
inline constexpr TEditorCommand ecAutoCompletion = 650;

inline constexpr TEditorCommand EditingCommandFirst = ecDeleteLastChar;
inline constexpr TEditorCommand EditingCommandLast = ecAutoCompletion;

// Codes from here on belong to the owner; the editor never executes them.
inline constexpr TEditorCommand ecUserFirst = 1001;

// The name of a command ("ecLeft"); a code without a name gives its decimal number.
QString editorCommandName(TEditorCommand command);

// The code of a command name (compared without case) or of a decimal number from 0 to
// 65535, surrounding blanks allowed; nothing for any other text.
std::optional<TEditorCommand> editorCommandFromName(QStringView text);

// Whether the code has a name of its own.
bool editorCommandHasName(TEditorCommand command);

// Every named command in code order, ecNone first and ecUserFirst last.
const QList<TEditorCommand>& namedEditorCommands();
