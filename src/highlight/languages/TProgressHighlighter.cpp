// The Progress 4GL highlighter.
#include "highlight/languages/TProgressHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The words of each list are stored in keywords_ under one kind per list: Keyword, NonReserved,
// Event and DataType, added in that order.
constexpr std::string_view ReservedWords[] = {
    "_CBIT", "_CONTROL", "_LIST", "_MEMORY", "_MSG", "_PCONTROL", "_SERIAL-NUM", "_TRACE",
    "ABSOLUTE", "ACCELERATOR", "ACCUM", "ACCUMULATE", "ACTIVE-WINDOW", "ADD", "ALIAS", "ALL",
    "ALTER", "AMBIGUOUS", "AND", "ANY", "APPLY", "AS", "ASC", "ASCENDING", "ASSIGN", "ASYNCHRONOUS",
    "AT", "ATTR-SPACE", "AUDIT-CONTROL", "AUDIT-POLICY", "AUTHORIZATION", "AUTO-RETURN",
    "AVAILABLE", "AVERAGE", "BACKGROUND", "BEFORE-HIDE", "BEGINS", "BELL", "BETWEEN", "BLANK",
    "BREAK", "BROWSE", "BTOS", "BUFFER", "BUFFER-COMPARE", "BUFFER-COPY", "BUTTON", "BY",
    "BY-POINTER", "BY-VARIANT-POINTER", "CALL", "CAN-DO", "CAN-FIND", "CASE", "CASE-SENSITIVE",
    "CAST", "CATCH", "CDECL", "CHECK", "CHR", "CLASS", "CLEAR", "CLIPBOARD", "CODEPAGE-CONVERT",
    "COLON", "COLOR", "COLUMN", "COLUMN-LABEL", "COLUMNS", "COMBO-BOX", "COMPILER", "CONNECTED",
    "CONSTRUCTOR", "CONTROL", "COUNT", "COUNT-OF", "CREATE", "CURRENT", "CURRENT-CHANGED",
    "CURRENT-LANGUAGE", "CURRENT-VALUE", "CURRENT-WINDOW", "CURRENT_DATE", "CURSOR", "DATABASE",
    "DATASERVERS", "DATASET", "DATASET-HANDLE", "DBCODEPAGE", "DBCOLLATION", "DBNAME", "DBPARAM",
    "DBRESTRICTIONS", "DBTASKID", "DBTYPE", "DBVERSION", "DDE", "DEBLANK", "DEBUG-LIST", "DEBUGGER",
    "DECIMALS", "DECLARE", "DEFAULT", "DEFAULT-NOXLATE", "DEFAULT-WINDOW", "DEFINE", "DELETE",
    "DELIMITER", "DESC", "DESCENDING", "DESTRUCTOR", "DIALOG-BOX", "DICTIONARY", "DISABLE",
    "DISCONNECT", "DISPLAY", "DISTINCT", "DO", "DOS", "DOWN", "DROP", "DYNAMIC-CURRENT-VALUE",
    "DYNAMIC-NEXT-VALUE", "EACH", "EDITOR", "ELSE", "ENABLE", "END", "ENTERED", "ENTRY", "ENUM",
    "ERROR", "ERROR-STATUS", "ESCAPE", "ETIME", "EVENT", "EVENT-PROCEDURE", "EXCEPT", "EXCLUSIVE",
    "EXCLUSIVE-LOCK", "EXCLUSIVE-WEB-USER", "EXISTS", "EXPORT", "EXTERNAL", "FALSE", "FETCH",
    "FIELD", "FIELDS", "FILE-INFORMATION", "FILL", "FILL-IN", "FINALLY", "FIND",
    "FIND-CASE-SENSITIVE", "FIND-GLOBAL", "FIND-NEXT-OCCURRENCE", "FIND-PREV-OCCURRENCE",
    "FIND-SELECT", "FIND-WRAP-AROUND", "FIRST", "FIRST-OF", "FOCUS", "FONT", "FOR", "FORM",
    "FORMAT", "FORWARD", "FRAME", "FRAME-COL", "FRAME-DB", "FRAME-DOWN", "FRAME-FIELD",
    "FRAME-FILE", "FRAME-INDEX", "FRAME-LINE", "FRAME-NAME", "FRAME-ROW", "FRAME-VALUE", "FRAME-X",
    "FRAME-Y", "FROM", "FROM-CHARS", "FROM-PIXELS", "FUNCTION", "GATEWAYS", "GET", "GET-BYTE",
    "GET-CLASS", "GET-CODEPAGES", "GET-COLLATIONS", "GET-KEY-VALUE", "GETBYTE", "GLOBAL", "GO-ON",
    "GO-PENDING", "GRANT", "GRAPHIC-EDGE", "GROUP", "HAVING", "HEADER", "HELP", "HIDE", "IF",
    "IMAGE", "IMPORT", "IN", "INDEX", "INDICATOR", "INPUT", "INPUT-OUTPUT", "INSERT", "INTERFACE",
    "INTO", "IS", "IS-ATTR-SPACE", "JOIN", "KBLABEL", "KEY-CODE", "KEY-FUNCTION", "KEY-LABEL",
    "KEYCODE", "KEYFUNCTION", "KEYLABEL", "KEYS", "KEYWORD", "LABEL", "LAST", "LAST-EVENT",
    "LAST-KEY", "LAST-OF", "LASTKEY", "LDBNAME", "LEAVE", "LEFT", "LIBRARY", "LIKE", "LINE",
    "LINE-COUNTER", "LISTING", "LOCAL", "LOCKED", "LOOKUP", "MACHINE-CLASS", "MAP", "MAXIMUM",
    "MEMBER", "MENU", "MENU-ITEM", "MESSAGE", "MESSAGE-LINES", "METHOD", "MINIMUM", "MOUSE", "MPE",
    "NEW", "NEXT", "NEXT-PROMPT", "NEXT-VALUE", "NO", "NO-ATTR-SPACE", "NO-ERROR", "NO-FILL",
    "NO-HELP", "NO-HIDE", "NO-LABELS", "NO-LOCK", "NO-MAP", "NO-MESSAGE", "NO-PAUSE", "NO-PREFETCH",
    "NO-RETURN-VALUE", "NO-UNDO", "NO-VALIDATE", "NO-WAIT", "NOT", "NULL", "NUM-ALIASES", "NUM-DBS",
    "NUM-ENTRIES", "OF", "OFF", "OLD", "ON", "OPEN", "OPSYS", "OPTION", "OR", "ORDER", "ORDINAL",
    "OS-APPEND", "OS-COMMAND", "OS-COPY", "OS-CREATE-DIR", "OS-DELETE", "OS-DIR", "OS-DRIVES",
    "OS-ERROR", "OS-GETENV", "OS-RENAME", "OTHERWISE", "OUTER", "OUTPUT", "OVERLAY", "PAGE",
    "PAGE-BOTTOM", "PAGE-NUMBER", "PAGE-TOP", "PARAMETER", "PASCAL", "PAUSE", "PDBNAME",
    "PERSISTENT", "PIXELS", "PRESELECT", "PREV", "PRIMARY", "PRIVILEGES", "PROC-HANDLE",
    "PROC-STATUS", "PROCEDURE", "PROCESS", "PROGRAM-NAME", "PROGRESS", "PROMPT", "PROMPT-FOR",
    "PROMSGS", "PROPATH", "PROPERTY", "PROVERSION", "PUBLISH", "PUT", "PUT-BYTE", "PUT-KEY-VALUE",
    "PUTBYTE", "QUERY", "QUERY-TUNING", "QUIT", "R-INDEX", "RADIO-SET", "RCODE-INFORMATION",
    "READKEY", "RECID", "RECORD-LENGTH", "RECTANGLE", "RELEASE", "REPEAT", "REPOSITION", "RETAIN",
    "RETRY", "RETURN", "RETURN-VALUE", "RETURNS", "REVERT", "REVOKE", "RIGHT", "RUN", "SAVE",
    "SCHEMA", "SCREEN", "SCREEN-IO", "SCREEN-LINES", "SCROLL", "SDBNAME", "SEARCH", "SEEK",
    "SELECT", "SELECTION-LIST", "SELF", "SEND", "SESSION", "SET", "SETUSERID", "SHARE",
    "SHARE-LOCK", "SHARED", "SHOW-STATS", "SINGLE-RUN", "SKIP", "SLIDER", "SOME", "SPACE", "SQL",
    "STATUS", "STDCALL", "STREAM", "STREAM-IO", "SUB-AVERAGE", "SUB-COUNT", "SUB-MAXIMUM",
    "SUB-MENU", "SUB-MINIMUM", "SUB-TOTAL", "SUBSCRIBE", "SUPER", "SYSTEM-DIALOG", "TABLE",
    "TABLE-HANDLE", "TEMP-TABLE", "TERMINAL", "TEXT", "THEN", "THIS-PROCEDURE", "THROW", "TIME",
    "TITLE", "TO", "TOGGLE-BOX", "TOP-ONLY", "TOTAL", "TRANS", "TRANSACTION", "TRIGGER", "TRIGGERS",
    "TRIM", "TRUE", "UNDERLINE", "UNDO", "UNFORMATTED", "UNION", "UNIQUE", "UNIX", "UNSUBSCRIBE",
    "UP", "UPDATE", "USE-INDEX", "USER", "USERID", "USING", "VALUE", "VALUES", "VARIABLE", "VIEW",
    "VIEW-AS", "WAIT-FOR", "WHEN", "WHERE", "WHILE", "WINDOW", "WINDOW-MAXIMIZED",
    "WINDOW-MINIMIZED", "WINDOW-NORMAL", "WITH", "WORK-TABLE", "WORKFILE", "WRITE", "XCODE", "XREF",
    "YES",};
// Words here show with the "Non-reserved Keyword" attribute rather than as reserved words.
constexpr std::string_view NonReservedKeywords[] = {
    "ABS", "ACTIVE", "ACTOR", "ADD-BUFFER", "ADD-CALC-COLUMN", "ADD-COLUMNS-FROM",
    "ADD-EVENTS-PROCEDURE", "ADD-FIELDS-FROM", "ADD-FIRST", "ADD-INDEX-FIELD", "ADD-LAST",
    "ADD-LIKE-COLUMN", "ADD-LIKE-FIELD", "ADD-LIKE-INDEX", "ADD-NEW-FIELD", "ADD-NEW-INDEX",
    "ADD-SUPER-PROCEDURE", "ADM-DATA", "ADVISE", "ALERT-BOX", "ALLOW-COLUMN-SEARCHING",
    "ALWAYS-ON-TOP", "ANYWHERE", "APPEND", "APPL-ALERT-BOXES", "APPLICATION", "APPSERVER-INFO",
    "APPSERVER-PASSWORD", "APPSERVER-USERID", "ASYNC-REQUEST-COUNT", "ASYNC-REQUEST-HANDLE",
    "ATTACH", "ATTACHED-PAIRLIST", "ATTRIBUTE-NAMES", "AUTO-COMPLETION", "AUTO-END-KEY", "AUTO-GO",
    "AUTO-INDENT", "AUTO-RESIZE", "AUTO-VALIDATE", "AUTO-ZAP", "AVAILABLE-FORMATS", "AVG",
    "BACKWARDS", "BASE-ADE", "BASE-KEY", "BATCH-MODE", "BATCH-SIZE", "BEFORE-BUFFER", "BEFORE-FILL",
    "BEFORE-ROWID", "BEFORE-TABLE", "BGCOLOR", "BINARY", "BIND-WHERE", "BOX", "BOX-SELECTABLE",
    "BUFFER-CHARS", "BUFFER-CREATE", "BUFFER-DELETE", "BUFFER-FIELD", "BUFFER-LINES", "BUFFER-NAME",
    "BUFFER-RELEASE", "BUFFER-VALUE", "BUTTONS", "BYTE", "CACHE", "CACHE-SIZE", "CAN-CREATE",
    "CAN-DELETE", "CAN-QUERY", "CAN-READ", "CAN-SET", "CAN-WRITE", "CANCEL-BREAK", "CANCEL-BUTTON",
    "CAPS", "CAREFUL-PAINT", "CENTERED", "CHAINED", "CHARACTER_LENGTH", "CHARSET", "CHECKED",
    "CLEAR-APPL-CONTEXT", "CLEAR-SELECTION", "CLEAR-SORT-ARROWS", "CLIENT-CONNECTION-ID",
    "CLIENT-PRINCIPAL", "CLIENT-TTY", "CLIENT-TYPE", "CLIENT-WORKSTATION", "CLONE-NODE", "CODE",
    "CODEBASE-LOCATOR", "CODEPAGE", "COLLATE", "COLUMN-BGCOLOR", "COLUMN-DCOLOR", "COLUMN-FGCOLOR",
    "COLUMN-FONT", "COLUMN-MOVABLE", "COLUMN-OF", "COLUMN-PFCOLOR", "COLUMN-READ-ONLY",
    "COLUMN-RESIZABLE", "COLUMN-SCROLLING", "COM-SELF", "COMMAND", "COMPARE", "COMPARES",
    "COMPLETE", "CONTEXT", "CONTEXT-HELP", "CONTEXT-HELP-FILE", "CONTEXT-HELP-ID", "CONTEXT-POPUP",
    "CONTROL-BOX", "CONTROL-FRAME", "CONVERT", "CONVERT-3D-COLORS", "CONVERT-TO-OFFSET", "COPY-LOB",
    "CPCASE", "CPCOLL", "CPINTERNAL", "CPLOG", "CPPRINT", "CPRCODEIN", "CPRCODEOUT", "CPSTREAM",
    "CPTERM", "CRC-VALUE", "CREATE-LIKE", "CREATE-NODE", "CREATE-RESULT-LIST-ENTRY",
    "CREATE-TEST-FILE", "CURRENT-COLUMN", "CURRENT-ENVIRONMENT", "CURRENT-ITERATION",
    "CURRENT-RESULT-ROW", "CURRENT-ROW-MODIFIED", "CURSOR-CHAR", "CURSOR-LINE", "CURSOR-OFFSET",
    "DATA-BIND", "DATA-ENTRY-RETURN", "DATA-RELATION", "DATA-SOURCE", "DATA-TYPE", "DATE-FORMAT",
    "DAY", "DB-REFERENCES", "DCOLOR", "DDE-ERROR", "DDE-ID", "DDE-ITEM", "DDE-NAME", "DDE-TOPIC",
    "DEBUG", "DEFAULT-BUTTON", "DEFAULT-EXTENSION", "DEFINED", "DELETE-CHAR", "DELETE-CURRENT-ROW",
    "DELETE-LINE", "DELETE-NODE", "DELETE-RESULT-LIST-ENTRY", "DELETE-SELECTED-ROW",
    "DELETE-SELECTED-ROWS", "DESELECT-FOCUSED-ROW", "DESELECT-ROWS", "DESELECT-SELECTED-ROW", "DIR",
    "DISABLE-AUTO-ZAP", "DISABLE-CONNECTIONS", "DISABLE-DUMP-TRIGGERS", "DISABLE-LOAD-TRIGGERS",
    "DISABLED", "DISPLAY-MESSAGE", "DISPLAY-TIMEZONE", "DISPLAY-TYPE", "DOUBLE", "DRAG-ENABLED",
    "DROP-DOWN", "DROP-DOWN-LIST", "DROP-TARGET", "DUMP", "DYNAMIC", "DYNAMIC-FUNCTION",
    "EDGE-CHARS", "EDGE-PIXELS", "EDIT-CAN-PASTE", "EDIT-CAN-UNDO", "EDIT-CLEAR", "EDIT-COPY",
    "EDIT-CUT", "EDIT-PASTE", "EDIT-UNDO", "EDITING", "EMPTY", "EMPTY-TEMP-TABLE", "ENCODE",
    "ENTRY-TYPES-LIST", "ERROR-COLUMN", "ERROR-ROW", "EVENT-PROCEDURE-CONTEXT", "EVENT-TYPE",
    "EVENTS", "EXCLUSIVE-ID", "EXECUTE", "EXP", "EXPAND", "EXPANDABLE", "EXPLICIT", "EXTENDED",
    "EXTENT", "FETCH-SELECTED-ROW", "FGCOLOR", "FILE", "FILE-CREATE-DATE", "FILE-CREATE-TIME",
    "FILE-MOD-DATE", "FILE-MOD-TIME", "FILE-NAME", "FILE-OFFSET", "FILE-SIZE", "FILE-TYPE",
    "FILENAME", "FILLED", "FILTERS", "FIRST-ASYNC-REQUEST", "FIRST-BUFFER", "FIRST-CHILD",
    "FIRST-COLUMN", "FIRST-PROCEDURE", "FIRST-QUERY", "FIRST-SERVER", "FIRST-SERVER-SOCKET",
    "FIRST-SOCKET", "FIRST-TAB-ITEM", "FIT-LAST-COLUMN", "FIXED-ONLY", "FLAT-BUTTON", "FLOAT",
    "FONT-TABLE", "FORCE-FILE", "FORM-INPUT", "FORMATTED", "FORWARD-ONLY", "FORWARDS", "FRAGMENT",
    "FRAME-SPACING", "FREQUENCY", "FULL-HEIGHT-CHARS", "FULL-HEIGHT-PIXELS", "FULL-PATHNAME",
    "FULL-WIDTH-CHARS", "FULL-WIDTH-PIXELS", "GENERATE-MD5", "GET-ATTRIBUTE", "GET-ATTRIBUTE-NODE",
    "GET-BLUE-VALUE", "GET-BROWSE-COLUMN", "GET-BUFFER-HANDLE", "GET-BYTES",
    "GET-CALLBACK-PROC-CONTEXT", "GET-CALLBACK-PROC-NAME", "GET-CGI-LIST", "GET-CGI-VALUE",
    "GET-CHANGES", "GET-CHILD", "GET-CHILD-RELATION", "GET-CONFIG-VALUE", "GET-CURRENT",
    "GET-DOUBLE", "GET-DROPPED-FILE", "GET-DYNAMIC", "GET-FILE", "GET-FIRST", "GET-FLOAT",
    "GET-GREEN-VALUE", "GET-ITERATION", "GET-LAST", "GET-LONG", "GET-MESSAGE", "GET-NEXT",
    "GET-NUMBER", "GET-POINTER-VALUE", "GET-PREV", "GET-PRINTERS", "GET-RED-VALUE",
    "GET-REPOSITIONED-ROW", "GET-RGB-VALUE", "GET-SELECTED-WIDGET", "GET-SHORT", "GET-SIGNATURE",
    "GET-SIZE", "GET-SOCKET-OPTION", "GET-SOURCE-BUFFER", "GET-STRING", "GET-TAB-ITEM",
    "GET-TEXT-HEIGHT-CHARS", "GET-TEXT-HEIGHT-PIXELS", "GET-TEXT-WIDTH-CHARS",
    "GET-TEXT-WIDTH-PIXELS", "GET-TOP-BUFFER", "GET-TYPE-BY-INDEX", "GET-TYPE-BY-NAMESPACE-NAME",
    "GET-TYPE-BY-QNAME", "GET-UNSIGNED-SHORT", "GET-URI-BY-INDEX", "GET-VALUE-BY-INDEX",
    "GET-VALUE-BY-NAMESPACE-NAME", "GET-VALUE-BY-QNAME", "GET-WAIT-STATE", "GRID-FACTOR-HORIZONTAL",
    "GRID-FACTOR-VERTICAL", "GRID-SNAP", "GRID-UNIT-HEIGHT-CHARS", "GRID-UNIT-HEIGHT-PIXELS",
    "GRID-UNIT-WIDTH-CHARS", "GRID-UNIT-WIDTH-PIXELS", "GRID-VISIBLE", "HANDLER", "HAS-LOBS",
    "HAS-RECORDS", "HEIGHT", "HEIGHT-CHARS", "HEIGHT-PIXELS", "HELP-TOPIC", "HIDDEN", "HINT",
    "HORIZONTAL", "HTML-CHARSET", "HTML-END-OF-LINE", "HTML-END-OF-PAGE", "HTML-FRAME-BEGIN",
    "HTML-FRAME-END", "HTML-HEADER-BEGIN", "HTML-HEADER-END", "HTML-TITLE-BEGIN", "HTML-TITLE-END",
    "HWND", "ICFPARAMETER", "ICON", "IGNORE-CURRENT-MODIFIED", "IMAGE-DOWN", "IMAGE-INSENSITIVE",
    "IMAGE-SIZE", "IMAGE-SIZE-CHARS", "IMAGE-SIZE-PIXELS", "IMAGE-UP", "IMMEDIATE-DISPLAY",
    "IMPORT-NODE", "IN-HANDLE", "INCREMENT-EXCLUSIVE-ID", "INDEX-HINT", "INDEX-INFORMATION",
    "INDEXED-REPOSITION", "INHERIT-BGCOLOR", "INHERIT-FGCOLOR", "INIT", "INITIAL", "INITIAL-DIR",
    "INITIAL-FILTER", "INITIALIZE-DOCUMENT-TYPE", "INITIATE", "INNER", "INNER-CHARS", "INNER-LINES",
    "INPUT-VALUE", "INSERT-BACKTAB", "INSERT-FILE", "INSERT-ROW", "INSERT-STRING", "INSERT-TAB",
    "INSTANTIATING-PROCEDURE", "INT", "INTERNAL-ENTRIES", "INVOKE", "IS-CLASS", "IS-OPEN",
    "IS-PARAMETER-SET", "IS-ROW-SELECTED", "IS-SELECTED", "ITEM", "ITEMS-PER-ROW",
    "ITERATION-CHANGED", "KEEP-CONNECTION-OPEN", "KEEP-FRAME-Z-ORDER", "KEEP-SECURITY-CACHE", "KEY",
    "LABEL-BGCOLOR", "LABEL-DCOLOR", "LABEL-FGCOLOR", "LABEL-FONT", "LABELS", "LANDSCAPE",
    "LANGUAGES", "LARGE", "LARGE-TO-SMALL", "LAST-ASYNC-REQUEST", "LAST-BATCH", "LAST-CHILD",
    "LAST-PROCEDURE", "LAST-SERVER", "LAST-SERVER-SOCKET", "LAST-SOCKET", "LAST-TAB-ITEM", "LC",
    "LEADING", "LEFT-ALIGNED", "LEFT-TRIM", "LENGTH", "LIST-EVENTS", "LIST-ITEM-PAIRS",
    "LIST-ITEMS", "LIST-PROPERTY-NAMES", "LIST-QUERY-ATTRS", "LIST-SET-ATTRS", "LIST-WIDGETS",
    "LITERAL-QUESTION", "LOAD", "LOAD-DOMAINS", "LOAD-ICON", "LOAD-IMAGE", "LOAD-IMAGE-DOWN",
    "LOAD-IMAGE-INSENSITIVE", "LOAD-IMAGE-UP", "LOAD-MOUSE-POINTER", "LOAD-PICTURE",
    "LOAD-SMALL-ICON", "LOCAL-HOST", "LOCAL-NAME", "LOCAL-PORT", "LOCATOR-COLUMN-NUMBER",
    "LOCATOR-LINE-NUMBER", "LOCATOR-PUBLIC-ID", "LOCATOR-SYSTEM-ID", "LOCATOR-TYPE", "LOG",
    "LOG-ENTRY-TYPES", "LOG-THRESHOLD", "LOGFILE-NAME", "LOGGING-LEVEL", "LONG", "LOOKAHEAD",
    "LOWER", "MANDATORY", "MANUAL-HIGHLIGHT", "MARGIN-EXTRA", "MARGIN-HEIGHT-CHARS",
    "MARGIN-HEIGHT-PIXELS", "MARGIN-WIDTH-CHARS", "MARGIN-WIDTH-PIXELS", "MAX", "MAX-BUTTON",
    "MAX-CHARS", "MAX-DATA-GUESS", "MAX-HEIGHT", "MAX-HEIGHT-CHARS", "MAX-HEIGHT-PIXELS",
    "MAX-ROWS", "MAX-SIZE", "MAX-VALUE", "MAX-WIDTH", "MAX-WIDTH-CHARS", "MAX-WIDTH-PIXELS",
    "MAXIMIZE", "MD5-DIGEST", "MENU-BAR", "MENU-KEY", "MENU-MOUSE", "MERGE-CHANGES",
    "MERGE-ROW-CHANGES", "MESSAGE-AREA", "MESSAGE-AREA-FONT", "MIN", "MIN-BUTTON",
    "MIN-COLUMN-WIDTH-CHARS", "MIN-COLUMN-WIDTH-PIXELS", "MIN-HEIGHT", "MIN-HEIGHT-CHARS",
    "MIN-HEIGHT-PIXELS", "MIN-SIZE", "MIN-VALUE", "MIN-WIDTH", "MIN-WIDTH-CHARS",
    "MIN-WIDTH-PIXELS", "MODIFIED", "MODULO", "MONTH", "MOUSE-POINTER", "MOVABLE",
    "MOVE-AFTER-TAB-ITEM", "MOVE-BEFORE-TAB-ITEM", "MOVE-COLUMN", "MOVE-TO-BOTTOM", "MOVE-TO-EOF",
    "MOVE-TO-TOP", "MTIME", "MULTIPLE", "MULTITASKING-INTERVAL", "MUST-EXIST", "NAME",
    "NAMESPACE-PREFIX", "NAMESPACE-URI", "NEEDS-APPSERVER-PROMPT", "NEEDS-PROMPT", "NESTED",
    "NEW-ROW", "NEXT-COLUMN", "NEXT-ROWID", "NEXT-SIBLING", "NEXT-TAB-ITEM", "NO-APPLY",
    "NO-ARRAY-MESSAGE", "NO-ASSIGN", "NO-AUTO-VALIDATE", "NO-BIND-WHERE", "NO-BOX",
    "NO-COLUMN-SCROLLING", "NO-CONSOLE", "NO-CONVERT", "NO-CONVERT-3D-COLORS", "NO-CURRENT-VALUE",
    "NO-DEBUG", "NO-DRAG", "NO-ECHO", "NO-EMPTY-SPACE", "NO-INDEX-HINT", "NO-JOIN-BY-SQLDB",
    "NO-LOOKAHEAD", "NO-ROW-MARKERS", "NO-SCROLLBAR-VERTICAL", "NO-SEPARATE-CONNECTION",
    "NO-SEPARATORS", "NO-TAB-STOP", "NO-UNDERLINE", "NO-WORD-WRAP", "NODE-VALUE", "NONE",
    "NORMALIZE", "NOT-ACTIVE", "NOW", "NUM-BUFFERS", "NUM-BUTTONS", "NUM-CHILD-RELATIONS",
    "NUM-CHILDREN", "NUM-COLUMNS", "NUM-COPIES", "NUM-DROPPED-FILES", "NUM-FIELDS", "NUM-FORMATS",
    "NUM-ITEMS", "NUM-ITERATIONS", "NUM-LINES", "NUM-LOCKED-COLUMNS", "NUM-LOG-FILES",
    "NUM-MESSAGES", "NUM-PARAMETERS", "NUM-REFERENCES", "NUM-RELATIONS", "NUM-REPLACED",
    "NUM-RESULTS", "NUM-SELECTED-ROWS", "NUM-SELECTED-WIDGETS", "NUM-SOURCE-BUFFERS", "NUM-TABS",
    "NUM-TO-RETAIN", "NUM-TOP-BUFFERS", "NUM-VISIBLE-COLUMNS", "NUMERIC", "NUMERIC-DECIMAL-POINT",
    "NUMERIC-FORMAT", "NUMERIC-SEPARATOR", "OCTET_LENGTH", "OK", "OK-CANCEL", "ON-FRAME-BORDER",
    "ORDERED-JOIN", "ORIGIN-HANDLE", "ORIGIN-ROWID", "OWNER", "OWNER-DOCUMENT", "PAGE-SIZE",
    "PAGE-WIDTH", "PAGED", "PARENT", "PARENT-BUFFER", "PARENT-RELATION", "PARSE-STATUS",
    "PASSWORD-FIELD", "PATHNAME", "PERSISTENT-CACHE-DISABLED", "PERSISTENT-PROCEDURE", "PFCOLOR",
    "PINNABLE", "PORTRAIT", "POSITION", "PRECISION", "PREFER-DATASET", "PREPARE-STRING", "PREPARED",
    "PREV-COLUMN", "PREV-SIBLING", "PREV-TAB-ITEM", "PRINTER", "PRINTER-CONTROL-HANDLE",
    "PRINTER-HDC", "PRINTER-NAME", "PRINTER-PORT", "PRIVATE-DATA", "PROCEDURE-NAME",
    "PROCEDURE-TYPE", "PROFILER", "PROGRESS-SOURCE", "PROXY", "PROXY-PASSWORD", "PROXY-USERID",
    "PUBLIC-ID", "PUBLISHED-EVENTS", "QUERY-CLOSE", "QUERY-OFF-END", "QUERY-OPEN", "QUERY-PREPARE",
    "QUESTION", "QUOTER", "RADIO-BUTTONS", "RANDOM", "RAW-TRANSFER", "READ-FILE", "READ-ONLY",
    "REAL", "RECURSIVE", "REFRESH", "REFRESHABLE", "REJECT-CHANGES", "REJECT-ROW-CHANGES",
    "REJECTED", "RELATION-FIELDS", "RELATIONS-ACTIVE", "REMOTE", "REMOTE-HOST", "REMOTE-PORT",
    "REMOVE-ATTRIBUTE", "REMOVE-CHILD", "REMOVE-EVENTS-PROCEDURE", "REMOVE-SUPER-PROCEDURE",
    "REPLACE", "REPLACE-CHILD", "REPLACE-SELECTION-TEXT", "REPOSITION-BACKWARD",
    "REPOSITION-FORWARD", "REPOSITION-TO-ROW", "REPOSITION-TO-ROWID", "REQUEST", "RESIZABLE",
    "RESIZE", "RESULT", "RESUME-DISPLAY", "RETAIN-SHAPE", "RETRY-CANCEL", "RETURN-INSERTED",
    "RETURN-TO-START-DIR", "RETURN-VALUE-DATA-TYPE", "REVERSE-FROM", "RGB-VALUE", "RIGHT-ALIGNED",
    "RIGHT-TRIM", "ROUND", "ROUNDED", "ROW", "ROW-HEIGHT", "ROW-HEIGHT-CHARS", "ROW-HEIGHT-PIXELS",
    "ROW-MARKERS", "ROW-OF", "ROW-RESIZABLE", "ROW-STATE", "RULE", "RULE-ROW", "RULE-Y", "SAVE-AS",
    "SAVE-FILE", "SAVE-ROW-CHANGES", "SAVE-WHERE-STRING", "SAX-PARSE", "SAX-PARSE-FIRST",
    "SAX-PARSE-NEXT", "SAX-READER", "SCREEN-VALUE", "SCROLL-BARS", "SCROLL-DELTA", "SCROLL-OFFSET",
    "SCROLL-TO-CURRENT-ROW", "SCROLL-TO-ITEM", "SCROLL-TO-SELECTED-ROW", "SCROLLABLE",
    "SCROLLBAR-HORIZONTAL", "SCROLLBAR-VERTICAL", "SCROLLED-ROW-POSITION", "SCROLLING", "SEAL",
    "SEAL-TIMESTAMP", "SECTION", "SELECT-ALL", "SELECT-FOCUSED-ROW", "SELECT-NEXT-ROW",
    "SELECT-PREV-ROW", "SELECT-ROW", "SELECTABLE", "SELECTED", "SELECTION-END", "SELECTION-START",
    "SELECTION-TEXT", "SENSITIVE", "SEPARATE-CONNECTION", "SEPARATOR-FGCOLOR", "SEPARATORS",
    "SERVER", "SERVER-CONNECTION-BOUND", "SERVER-CONNECTION-BOUND-REQUEST",
    "SERVER-CONNECTION-CONTEXT", "SERVER-CONNECTION-ID", "SERVER-OPERATING-MODE", "SERVER-SOCKET",
    "SESSION-END", "SET-ATTRIBUTE", "SET-ATTRIBUTE-NODE", "SET-BLUE-VALUE", "SET-BREAK",
    "SET-BUFFERS", "SET-CALLBACK-PROCEDURE", "SET-COMMIT", "SET-CONNECT-PROCEDURE", "SET-DYNAMIC",
    "SET-GREEN-VALUE", "SET-INPUT-SOURCE", "SET-NUMERIC-FORMAT", "SET-PARAMETER",
    "SET-READ-RESPONSE-PROCEDURE", "SQRT", "STRING", "SUBSTITUTE", "SUBSTRING", "TODAY", "TRUNCATE",
    "UPPER", "WEEKDAY", "YEAR",};
// Event names are looked up like any other word; because "-" is a word character, names such as
// "CTRL-A" or "LEFT-MOUSE-CLICK" are found whole.
constexpr std::string_view EventNames[] = {
    "ALT-A", "ALT-B", "ALT-C", "ALT-D", "ALT-E", "ALT-F", "ALT-G", "ALT-H", "ALT-I", "ALT-J",
    "ALT-K", "ALT-L", "ALT-M", "ALT-N", "ALT-O", "ANY-KEY", "ANY-PRINTABLE", "APPEND-LINE",
    "BACK-TAB", "BACKSPACE", "BLOCK", "BOTTOM-COLUMN", "BREAK-LINE", "CANCEL-MOVE", "CANCEL-PICK",
    "CANCEL-RESIZE", "CHOICES", "CHOOSE", "CLOSE", "COMPILE", "COPY", "CTRL-A", "CTRL-B", "CTRL-C",
    "CTRL-D", "CTRL-E", "CTRL-F", "CTRL-G", "CTRL-H", "CTRL-I", "CTRL-J", "CTRL-K", "CTRL-L",
    "CTRL-N", "CTRL-O", "CTRL-P", "CTRL-Q", "CTRL-R", "CTRL-S", "CTRL-T", "CTRL-U", "CTRL-V",
    "CTRL-W", "CTRL-X", "CTRL-Y", "CTRL-Z", "CURSOR-DOWN", "CURSOR-LEFT", "CURSOR-RIGHT",
    "CURSOR-UP", "CUT", "DEFAULT-ACTION", "DEFAULT-POP-UP", "DEL", "DEL-CHAR", "DEL-LINE",
    "DELETE-CHARACTER", "DELETE-COLUMN", "DELETE-END-LINE", "DELETE-FIELD", "DELETE-WORD",
    "DESELECT", "DESELECT-EXTEND", "DESELECTION", "DESELECTION-EXTEND", "DROP-FILE-NOTIFY",
    "EDITOR-BACKTAB", "EDITOR-TAB", "EMPTY-SELECTION", "END-BOX-SELECTION", "END-ERROR", "END-MOVE",
    "END-RESIZE", "END-SEARCH", "ENDKEY", "ENTER", "ENTER-MENUBAR", "ESC", "EXIT", "EXTEND", "F1",
    "F10", "F11", "F12", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "FIND-NEXT",
    "FIND-PREVIOUS", "GO", "GOTO", "HOME", "INS-CHAR", "INS-LINE", "INSERT-COLUMN", "INSERT-FIELD",
    "INSERT-FIELD-DATA", "INSERT-FIELD-LABEL", "INSERT-MODE", "LEFT-END", "LEFT-MOUSE-CLICK",
    "LEFT-MOUSE-DBLCLICK", "LEFT-MOUSE-DOWN", "LEFT-MOUSE-UP", "MAIN-MENU", "MENU-DROP",
    "MIDDLE-MOUSE-CLICK", "MIDDLE-MOUSE-DBLCLICK", "MIDDLE-MOUSE-DOWN", "MIDDLE-MOUSE-UP",
    "MOUSE-EXTEND-CLICK", "MOUSE-EXTEND-DBLCLICK", "MOUSE-EXTEND-DOWN", "MOUSE-EXTEND-DRAG",
    "MOUSE-EXTEND-UP", "MOUSE-MENU-CLICK", "MOUSE-MENU-DBLCLICK", "MOUSE-MENU-DOWN",
    "MOUSE-MENU-DRAG", "MOUSE-MENU-UP", "MOUSE-MOVE-CLICK", "MOUSE-MOVE-DBLCLICK",
    "MOUSE-MOVE-DOWN", "MOUSE-MOVE-DRAG", "MOUSE-MOVE-UP", "MOUSE-SELECT-CLICK",
    "MOUSE-SELECT-DBLCLICK", "MOUSE-SELECT-DOWN", "MOUSE-SELECT-DRAG", "MOUSE-SELECT-UP", "MOVE",
    "NEW-LINE", "NEXT-ERROR", "NEXT-FRAME", "NEXT-PAGE", "NEXT-WORD", "OFF-END", "OFF-HOME",
    "OPEN-LINE-ABOVE", "OPTIONS", "PAGE-DOWN", "PAGE-LEFT", "PAGE-RIGHT", "PAGE-RIGHT-TEXT",
    "PAGE-UP", "PASTE", "PF1", "PF10", "PF11", "PF12", "PF2", "PF3", "PF4", "PF5", "PF6", "PF7",
    "PF8", "PF9", "PICK", "PICK-AREA", "PICK-BOTH", "PREV-FRAME", "PREV-PAGE", "PREV-WORD",
    "RECALL", "REPORTS", "RIGHT-END", "RIGHT-MOUSE-CLICK", "RIGHT-MOUSE-DBLCLICK",
    "RIGHT-MOUSE-DOWN", "RIGHT-MOUSE-UP", "ROW-CHANGED", "ROW-DISPLAY", "ROW-ENTRY", "ROW-LEAVE",
    "SCROLL-LEFT", "SCROLL-MODE", "SCROLL-NOTIFY", "SCROLL-RIGHT", "SELECTION", "SETTINGS",
    "START-BOX-SELECTION", "START-EXTEND-BOX-SELECTION", "START-MOVE", "START-RESIZE",
    "START-SEARCH", "STOP", "STOP-DISPLAY", "TAB", "TOP-COLUMN", "U1", "U10", "U2", "U3", "U4",
    "U5", "U6", "U7", "U8", "U9", "UNIX-END", "VALUE-CHANGED", "WINDOW-CLOSE", "WINDOW-RESIZED",
    "WINDOW-RESTORED",};
// Data types get their own kind and attribute, so "DECIMAL" in a DEFINE VARIABLE line shows apart
// from the reserved words around it.
constexpr std::string_view DataTypes[] = {
    "BLOB", "CHARACTER", "CLOB", "COM-HANDLE", "DATE", "DATETIME", "DATETIME-TZ", "DECIMAL",
    "HANDLE", "INT64", "INTEGER", "LOGICAL", "LONGCHAR", "MEMPTR", "RAW", "ROWID", "WIDGET-HANDLE",};
// Each list must rise strictly when case is ignored, so a repeated word, even one that differs
// only in case, fails the build.
static_assert(isStrictlySortedIgnoringCase(ReservedWords) && isStrictlySortedIgnoringCase(NonReservedKeywords)
              && isStrictlySortedIgnoringCase(EventNames) && isStrictlySortedIgnoringCase(DataTypes));
// The counts are fixed at compile time; adding or removing a word in a list means updating its
// count here.
static_assert(std::size(ReservedWords) == 448 && std::size(NonReservedKeywords) == 752 && std::size(EventNames) == 220
              && std::size(DataTypes) == 17);

// The number of buckets keywords_ spreads its 1437 words over; it is passed to the table once, in
// the constructor.
constexpr int BucketCount = 1024;
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Names hold hyphens and a few other marks (CAN-FIND, cust-num, _file#).
constexpr ByteSet WordChars = Letters | Digits | ByteSet::of("_-#$%");
// Every control byte from 1 up to the space is blank, so tabs join Space tokens.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Gives a string_view from the lists as the QByteArrayView that addWord and compare take, with the
// same bytes and length.
QByteArrayView view(std::string_view word)
{
    return QByteArrayView(word.data(), qsizetype(word.size()));
}

// The directives that take the rest of their line.
constexpr std::string_view LineDirectives[] = {
    "ANALYZE-RESUME", "ANALYZE-SUSPEND", "GLOBAL-DEFINE", "MESSAGE", "SCOPED-DEFINE", "UNDEFINE",
};

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {"<>", "<=", ">="};

// The sample touches each construct with a rule of its own: a nested comment, a defining
// directive, include references, keywords of several kinds and both quote styles.
constexpr char Sample[] =
    "/* Lists the customers of one sales rep /* nested */ */\n"
    "&SCOPED-DEFINE REP \"BBB\"\n"
    "{include/header.i &title=\"Customers\"}\n"
    "DEFINE VARIABLE total AS DECIMAL NO-UNDO INITIAL 0.\n"
    "FOR EACH customer NO-LOCK WHERE customer.sales-rep = {&REP}:\n"
    "    DISPLAY customer.name customer.balance FORMAT \"->>,>>9.99\".\n"
    "    total = total + customer.balance * 1.5.\n"
    "END.\n"
    "ON CHOOSE OF btn-ok DO:\n"
    "    MESSAGE 'Total:' total VIEW-AS ALERT-BOX.\n"
    "END.\n";

} // namespace

// Bytes without a rule of their own fall to symbolRule. keywords_ spreads its words over
// BucketCount buckets using KeywordHashEntryList::foldedHash and the WordChars set.
TProgressHighlighter::TProgressHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TProgressHighlighter::symbolRule),
      keywords_(BucketCount, &KeywordHashEntryList::foldedHash, WordChars, true)
{
    // Each attribute gets its colour here; createFrameHighlighter applies nothing further, so
    // these colours stand for that highlighter too.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0xFF0000));
    setKindAttribute(Comment, commentAttribute_);
    // Data types, events and non-reserved keywords each get an attribute of their own, so the four
    // keyword lists can be told apart on screen.
    setKindAttribute(DataType, addAttribute(QStringLiteral("Data Type"), HtmlColor(0xC0C0C0)));
    setKindAttribute(Event, addAttribute(QStringLiteral("Event"), HtmlColor(0x808000)));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"), HtmlColor(0x000080));
    setKindAttribute(Identifier, identifierAttribute_);
    // Include references and preprocessor names are separate attributes, though they are given the
    // same colour value here.
    setKindAttribute(Include, addAttribute(QStringLiteral("Include"), HtmlColor(0x800080)));
    setKindAttribute(NonReserved, addAttribute(QStringLiteral("Non-reserved Keyword"), HtmlColor(0x008080)));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x800000)));
    setKindAttribute(Preprocessor, addAttribute(QStringLiteral("Preprocessor"), HtmlColor(0x800080)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x800000));
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x0000FF));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Progress Files (*.w;*.p;*.i)|*.w;*.p;*.i"));

    // Pairs each list with the kind its words report, so adding a list means one more entry here
    // and one more Kind.
    const std::pair<std::span<const std::string_view>, Kind> lists[] = {
        {ReservedWords, Keyword}, {NonReservedKeywords, NonReserved}, {EventNames, Event}, {DataTypes, DataType},
    };
    // Words go in list by list, reserved words first, each through view() into addWord.
    for (const auto& [words, kind] : lists)
        for (std::string_view w : words)
            keywords_.addWord(view(w), kind);

    // Only the bytes named below have rules; "~", "<", ">", "(", "." and every other byte fall to
    // symbolRule.
    rules_.set(Blanks, &TProgressHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TProgressHighlighter::wordRule);
    rules_.set(Digits, &TProgressHighlighter::numberRule);
    rules_.set("\"'", &TProgressHighlighter::stringRule);
    // A "&" starts a preprocessor name or directive; ampersandRule falls back to a one-byte Symbol
    // when no letter follows.
    rules_.set('&', &TProgressHighlighter::ampersandRule);
    // A "{" always opens an include reference, which may nest and run over several lines.
    rules_.set('{', &TProgressHighlighter::braceRule);
    // A "/" starts a comment only when "*" follows; slashRule decides.
    rules_.set('/', &TProgressHighlighter::slashRule);
}

THighlighterAttributes* TProgressHighlighter::DefaultAttribute(int role) const
{
    // Roles other than these six have no attribute and give nullptr.
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TProgressHighlighter::IdentifierCharSet() const
{
    // The "&" joins the word characters, so "&REP" or "&SCOPED-DEFINE" counts as one word.
    return WordChars | ByteSet::of("&");
}

QByteArray TProgressHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TProgressHighlighter::isKeyword(QByteArrayView word) const
{
    // Any kind counts, so event names and data types answer true as well as reserved words.
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TProgressHighlighter::Advance()
{
    // tokenStart_ is set before anything moves run_, so the token spans from here to where the
    // chosen rule or resumed construct leaves run_.
    tokenStart_ = run_;
    // The low bits of state_ name the construct left open by the previous line; the bits from
    // DepthShift up hold a nesting depth, which this switch ignores.
    const TScanState open = state_ & KindMask;
    if (atEnd()) {
        // A directive goes on only behind a "~", which an empty line does not have.
        if (open == ContinuedDirective && length_ == 0)
            state_ = Normal;
        // Any other open construct stays in state_ for the next line.
        endOfLine();
        return;
    }
    // An open comment, include reference or continued directive takes the start of the line before
    // any rule is chosen by its first byte; the construct's own scan decides where it ends.
    switch (open) {
    case InComment:
    case InInclude:
        continueNested();
        return;
    case ContinuedDirective:
        directiveBody();
        return;
    default:
        break;
    }
    rules_.run(*this, uchar(line_[run_]));
}

void TProgressHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TProgressHighlighter::wordRule()
{
    // The word runs over WordChars, hyphens included, and is looked up whole: "CAN-FIND" is a
    // keyword and "sales-rep" an identifier.
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Integers and decimals.
void TProgressHighlighter::numberRule()
{
    // The digit run is handed to fractionEnd, which decides whether a decimal part follows; a
    // leading "-" never belongs to the number, since "-" reaches symbolRule.
    run_ = fractionEnd(skip(run_, Digits));
    tokenKind_ = Number;
}

// To the same quote on the line; "~" takes the next character along and a doubled quote
// stands for one. An attribute suffix such as :U belongs to the string.
void TProgressHighlighter::stringRule()
{
    // The opening quote is remembered, so the other kind of quote inside the string is plain text.
    const char quote = line_[run_];
    // oneByte makes the token a String and steps past the opening quote, so the loop starts on the
    // first byte inside.
    oneByte(String);
    // The loop stops at the line's end; an unclosed string ends there and leaves state_ as it was,
    // so nothing carries to the next line.
    while (run_ < length_) {
        const char c = line_[run_];
        if (c == '~') {
            // A "~" takes the byte after it, so "~" before a quote does not close the string; a
            // "~" as the last byte takes only itself.
            run_ += run_ + 1 < length_ ? 2 : 1;
            continue;
        }
        ++run_;
        if (c == quote) {
            // A doubled quote stands for one and the scan goes on, so "a""b" is one string.
            if (at(run_) == uchar(quote)) {
                ++run_;
                continue;
            }
            // A ":" and a letter right behind the closing quote start an attribute suffix over
            // letters and digits: in 'x':U the token ends after "U", while in 'Total:' total a
            // blank follows the quote and nothing is added.
            if (at(run_) == ':' && Letters.contains(at(run_ + 1)))
                run_ = skip(run_ + 1, Letters | Digits);
            return;
        }
    }
}

// A defining directive (&GLOBAL-DEFINE, &SCOPED-DEFINE, &UNDEFINE, &ANALYZE-SUSPEND,
// &ANALYZE-RESUME, &MESSAGE) first on its line takes the rest of the line. Any other "&"
// and a name is a preprocessor name on its own: the conditional words (&IF, &THEN,
// &ENDIF) leave the code between them to be scanned as code.
void TProgressHighlighter::ampersandRule()
{
    // Without a letter right behind it, "&" is a one-byte Symbol.
    if (!Letters.contains(at(run_ + 1))) {
        oneByte(Symbol);
        return;
    }
    // The name runs over WordChars, so "&SCOPED-DEFINE" is taken whole with its hyphen.
    const qsizetype end = skip(run_ + 1, WordChars);
    // Only a "&" that is the first non-blank byte of its line may start a line directive;
    // elsewhere "&MESSAGE" is just a preprocessor name.
    if (run_ == firstNonBlank()) {
        // The name leaves out the "&", and the match ignores case, so "&scoped-define" is a
        // directive too.
        const QByteArrayView name(line_ + run_ + 1, end - run_ - 1);
        for (std::string_view directive : LineDirectives) {
            if (name.compare(view(directive), Qt::CaseInsensitive) == 0) {
                // run_ is still at "&", so the directive's token takes the "&", the name and the
                // rest of the line together.
                directiveBody();
                return;
            }
        }
    }
    // "&IF", "&THEN", "&ENDIF" and uses of defined names take only their name; the text behind
    // them is scanned as code.
    run_ = end;
    tokenKind_ = Preprocessor;
}

// Runs to the end of the line, or to a comment, which follows as its own token; a "~"
// that ends the line continues the directive on the next.
void TProgressHighlighter::directiveBody()
{
    // Reached from ampersandRule with run_ at the "&", or from Advance while a directive is
    // continued from the line before.
    tokenKind_ = Preprocessor;
    const qsizetype comment = find(run_, "/*");
    if (comment > run_) {
        run_ = comment;
        state_ = Normal;
        return;
    }
    if (comment == run_) {
        state_ = Normal;
        slashRule();
        return;
    }
    // With no comment the directive takes the rest of the line; both callers run only when run_ is
    // short of the line's end, so length_ is at least 1 and line_[length_ - 1] is the last byte.
    run_ = length_;
    // A "~" as the very last byte carries the directive to the next line; a blank after it does
    // not.
    state_ = line_[length_ - 1] == '~' ? ContinuedDirective : Normal;
}

void TProgressHighlighter::braceRule()
{
    // The "{" is consumed first, so continueNested starts inside the reference at depth 1 and does
    // not count this brace again.
    ++run_;
    state_ = InInclude | (1 << DepthShift);
    continueNested();
}

void TProgressHighlighter::slashRule()
{
    if (at(run_ + 1) == '*') {
        run_ += 2;
        state_ = InComment | (1 << DepthShift);
        continueNested();
        return;
    }
    // A "/" not followed by "*" is a one-byte Symbol.
    oneByte(Symbol);
}

// Comments count "/*" and "*/", include references "{" and "}"; the construct ends with
// the closer that brings the depth to 0.
void TProgressHighlighter::continueNested()
{
    const bool comment = (state_ & KindMask) == InComment;
    tokenKind_ = comment ? Comment : Include;
    // The depth saved by the previous line, or 1 as set by braceRule or slashRule.
    TScanState depth = state_ >> DepthShift;
    while (run_ < length_) {
        const char c = line_[run_];
        const char next = at(run_ + 1);
        if (comment ? c == '/' && next == '*' : c == '{') {
            // The depth is capped at MaxDepth, so an opener beyond the cap is not counted and the
            // construct closes that many closers sooner.
            depth = qMin(depth + 1, MaxDepth);
            run_ += comment ? 2 : 1;
        } else if (comment ? c == '*' && next == '/' : c == '}') {
            run_ += comment ? 2 : 1;
            if (--depth == 0) {
                state_ = Normal;
                return;
            }
        } else {
            // Any other byte, including a "*" or "/" that does not pair up, is part of the
            // construct.
            ++run_;
        }
    }
    // The line ran out inside the construct: its kind and current depth are saved so that the next
    // line's Advance resumes here.
    state_ = (state_ & KindMask) | (depth << DepthShift);
}

// "<>", "<=" and ">=" are one symbol.
void TProgressHighlighter::symbolRule()
{
    // operatorFrom tries the two-byte operators first; when it fails, the one byte, whatever it
    // is, becomes the Symbol.
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TProgressHighlighter>()
{
    // No frame defaults are applied; the colours set in the constructor stand as they are.
    return std::make_unique<TProgressHighlighter>();
}
