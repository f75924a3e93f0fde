// The SQL highlighter, with the vocabularies of several database dialects.
#include "highlight/languages/TSQLHighlighter.h"

#include "highlight/HighlighterRegistry.h"

#include <vector>

namespace {

// The reserved words of the SQL standard (SQL-92 and most of SQL:1999's additions):
// the whole vocabulary of the standard dialect and the base every other dialect adds to.
constexpr char StandardReservedWords[] =
    "ABSOLUTE ACTION ADD AFTER ALIAS ALL ALLOCATE ALTER AND ANY ARE ARRAY AS ASC ASSERTION AT "
    "AUTHORIZATION AVG BEFORE BEGIN BETWEEN BINARY BIT BIT_LENGTH BLOB BOOLEAN BOTH BY CALL "
    "CASCADE CASCADED CASE CAST CATALOG CHAR CHARACTER CHARACTER_LENGTH CHAR_LENGTH CHECK CLASS "
    "CLOB CLOSE COALESCE COLLATE COLLATION COLUMN COMMIT COMPLETION CONDITION CONNECT CONNECTION "
    "CONSTRAINT CONSTRAINTS CONTINUE CONVERT CORRESPONDING COUNT CREATE CROSS CUBE CURRENT "
    "CURRENT_DATE CURRENT_PATH CURRENT_ROLE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR "
    "CYCLE DATA DATE DAY DEALLOCATE DEC DECIMAL DECLARE DEFAULT DEFERRABLE DEFERRED DELETE DESC "
    "DESCRIBE DESCRIPTOR DETERMINISTIC DIAGNOSTICS DISCONNECT DISTINCT DO DOMAIN DOUBLE DROP "
    "DYNAMIC EACH ELSE ELSEIF END ESCAPE EVERY EXCEPT EXCEPTION EXEC EXECUTE EXISTS EXIT EXTERNAL "
    "EXTRACT FALSE FETCH FIRST FLOAT FOR FOREIGN FOUND FREE FROM FULL FUNCTION GENERAL GET GLOBAL "
    "GO GOTO GRANT GROUP GROUPING HAVING HOST HOUR IDENTITY IF IGNORE IMMEDIATE IN INDICATOR "
    "INITIALLY INNER INOUT INPUT INSENSITIVE INSERT INT INTEGER INTERSECT INTERVAL INTO IS "
    "ISOLATION JOIN KEY LANGUAGE LARGE LAST LATERAL LEADING LEAVE LEFT LEVEL LIKE LIMIT LOCAL "
    "LOCALTIME LOCALTIMESTAMP LOOP LOWER MATCH MAX MIN MINUTE MODIFIES MODIFY MODULE MONTH NAMES "
    "NATIONAL NATURAL NCHAR NCLOB NEW NEXT NO NONE NOT NULL NULLIF NUMERIC OBJECT OCTET_LENGTH OF "
    "OFF OLD ON ONLY OPEN OPTION OR ORDER OUT OUTER OUTPUT OVERLAPS PAD PARAMETER PARAMETERS "
    "PARTIAL PATH POSITION PRECISION PREPARE PRESERVE PRIMARY PRIOR PRIVILEGES PROCEDURE PUBLIC "
    "READ READS REAL RECURSIVE REF REFERENCES REFERENCING RELATIVE RELEASE REPEAT RESTRICT RESULT "
    "RETURN RETURNS REVOKE RIGHT ROLE ROLLBACK ROLLUP ROUTINE ROW ROWS SAVEPOINT SCHEMA SCROLL "
    "SEARCH SECOND SECTION SELECT SEQUENCE SESSION SESSION_USER SET SETS SIZE SMALLINT SOME SPACE "
    "SPECIFIC SQL SQLCODE SQLERROR SQLEXCEPTION SQLSTATE SQLWARNING START STATE STATEMENT STATIC "
    "SUBSTRING SUM SYSTEM_USER TABLE TEMPORARY THEN TIME TIMESTAMP TIMEZONE_HOUR TIMEZONE_MINUTE "
    "TO TRAILING TRANSACTION TRANSLATE TRANSLATION TRIGGER TRIM TRUE UNION UNIQUE UNKNOWN UNTIL "
    "UPDATE UPPER USAGE USER USING VALUE VALUES VARCHAR VARIABLE VARYING VIEW WHEN WHENEVER WHERE "
    "WHILE WITH WITHOUT WORK WRITE YEAR ZONE ";

// Each further dialect lists its own data types, functions and reserved words; Oracle
// adds PL/SQL, its predefined exceptions, the packages every database has and the
// SQL*Plus commands.
constexpr char OracleDataTypes[] =
    "BFILE BINARY_DOUBLE BINARY_FLOAT BINARY_INTEGER BLOB BOOLEAN CHAR CLOB DATE FLOAT INTEGER "
    "LONG NATURAL NCHAR NCLOB NUMBER NVARCHAR2 PLS_INTEGER POSITIVE RAW REAL ROWID SMALLINT "
    "TIMESTAMP UROWID VARCHAR VARCHAR2 XMLTYPE ";
// Words are separated by single spaces. Lists may overlap each other and StandardReservedWords
// (BLOB, for one, is in both OracleDataTypes and the standard list). Which kind an overlapping
// word gets depends only on the order dialectLists and rebuildWords enter the lists.
constexpr char OracleFunctions[] =
    "ABS ADD_MONTHS ASCII AVG CEIL CHR CONCAT COUNT DECODE FLOOR GREATEST INITCAP INSTR LAST_DAY "
    "LEAST LENGTH LOWER LPAD LTRIM MAX MIN MOD MONTHS_BETWEEN NEXT_DAY NVL NVL2 POWER REPLACE "
    "ROUND RPAD RTRIM SIGN SQRT SUBSTR SUM SYSDATE SYSTIMESTAMP TO_CHAR TO_DATE TO_NUMBER "
    "TRANSLATE TRUNC UPPER USER ";
constexpr char OraclePlsqlReservedWords[] =
    "BODY BULK COLLECT CONSTANT ELSIF EXCEPTION_INIT FORALL LOOP PACKAGE PRAGMA RAISE RECORD "
    "RETURNING REVERSE ROWTYPE SUBTYPE TYPE ";
constexpr char OracleExceptions[] =
    "ACCESS_INTO_NULL CASE_NOT_FOUND COLLECTION_IS_NULL CURSOR_ALREADY_OPEN DUP_VAL_ON_INDEX "
    "INVALID_CURSOR INVALID_NUMBER LOGIN_DENIED NOT_LOGGED_ON NO_DATA_FOUND OTHERS PROGRAM_ERROR "
    "ROWTYPE_MISMATCH STORAGE_ERROR SUBSCRIPT_BEYOND_COUNT SYS_INVALID_ROWID TIMEOUT_ON_RESOURCE "
    "TOO_MANY_ROWS VALUE_ERROR ZERO_DIVIDE ";
constexpr char OracleDefaultPackages[] =
    "DBMS_ALERT DBMS_DDL DBMS_JOB DBMS_LOB DBMS_LOCK DBMS_OUTPUT DBMS_PIPE DBMS_RANDOM "
    "DBMS_SESSION DBMS_SQL DBMS_TRANSACTION DBMS_UTILITY STANDARD UTL_FILE UTL_HTTP UTL_RAW ";
constexpr char OracleSqlPlusCommands[] =
    "ACCEPT APPEND ARCHIVE BTITLE CLEAR COMPUTE COPY DEFINE DEL EDIT HELP LIST PASSWORD PAUSE "
    "PRINT PROMPT QUIT RECOVER REMARK REPFOOTER REPHEADER RUN SAVE SHOW SHUTDOWN SPOOL STARTUP "
    "STORE TIMING TTITLE UNDEFINE ";
constexpr char OracleReservedWords[] =
    "ACCESS AUDIT CLUSTER COMMENT COMPRESS CONNECT_BY_ROOT EXCLUSIVE FILE IDENTIFIED INCREMENT "
    "INDEX INITIAL LOCK MAXEXTENTS MINUS MLSLABEL MODE NOAUDIT NOCOMPRESS NOWAIT OFFLINE ONLINE "
    "PCTFREE RENAME RESOURCE ROWNUM SHARE START SUCCESSFUL SYNONYM SYSDBA UID VALIDATE ";
constexpr char MySqlDataTypes[] =
    "BIGINT BINARY BIT BLOB BOOL CHAR DATE DATETIME DECIMAL DOUBLE ENUM FLOAT INT INTEGER "
    "LONGBLOB LONGTEXT MEDIUMBLOB MEDIUMINT MEDIUMTEXT NUMERIC REAL SET SMALLINT TEXT TIME "
    "TIMESTAMP TINYBLOB TINYINT TINYTEXT VARBINARY VARCHAR YEAR ";
constexpr char MySqlFunctions[] =
    "ABS ADDDATE AVG CHAR_LENGTH COALESCE CONCAT CONCAT_WS COUNT CURDATE CURTIME DATE_ADD "
    "DATE_FORMAT DATE_SUB DAYOFWEEK FLOOR FROM_UNIXTIME GREATEST GROUP_CONCAT IFNULL INSTR "
    "LAST_INSERT_ID LCASE LEAST LENGTH LOCATE LPAD MAX MD5 MIN MOD NOW PASSWORD RAND REPLACE "
    "ROUND SUBSTRING_INDEX SUM UCASE UNIX_TIMESTAMP ";
constexpr char MySqlReservedWords[] =
    "AUTO_INCREMENT CHANGE DATABASE DATABASES DELAYED DESCRIBE ENGINE EXPLAIN FIELDS FULLTEXT "
    "HIGH_PRIORITY IF INDEX INFILE KEYS KILL LIMIT LINES LOAD LOCK LOW_PRIORITY OPTIMIZE OUTFILE "
    "PROCESSLIST REGEXP RENAME RLIKE SHOW STRAIGHT_JOIN TABLES TERMINATED UNLOCK UNSIGNED USE "
    "ZEROFILL ";
constexpr char Mssql7DataTypes[] =
    "BINARY BIT CHAR DATETIME DECIMAL FLOAT IMAGE INT MONEY NCHAR NTEXT NUMERIC NVARCHAR REAL "
    "SMALLDATETIME SMALLINT SMALLMONEY TEXT TIMESTAMP TINYINT UNIQUEIDENTIFIER VARBINARY VARCHAR ";
constexpr char Mssql7Functions[] =
    "ABS AVG CAST CHARINDEX COALESCE CONVERT COUNT DATALENGTH DATEADD DATEDIFF DATENAME DATEPART "
    "DAY GETDATE ISNULL LEFT LEN LOWER LTRIM MAX MIN MONTH NEWID PATINDEX REPLACE RIGHT ROUND "
    "RTRIM STR STUFF SUBSTRING SUM UPPER USER_NAME YEAR ";
constexpr char Mssql7ReservedWords[] =
    "BACKUP BREAK BROWSE BULK CHECKPOINT CLUSTERED COMPUTE CONTAINS CONTAINSTABLE DATABASE DBCC "
    "DENY DISK DISTRIBUTED DUMMY DUMP ERRLVL FILE FILLFACTOR FREETEXT HOLDLOCK IDENTITYCOL "
    "IDENTITY_INSERT INDEX KILL LINENO LOAD NOCHECK NONCLUSTERED OFFSETS OPENDATASOURCE OPENQUERY "
    "OPENROWSET OPENXML PERCENT PLAN PRINT PROC RAISERROR READTEXT RECONFIGURE REPLICATION "
    "RESTORE ROWCOUNT ROWGUIDCOL RULE SAVE SETUSER SHUTDOWN STATISTICS TEXTSIZE TOP TRAN TRUNCATE "
    "TSEQUAL UPDATETEXT WAITFOR WRITETEXT ";
constexpr char SybaseDataTypes[] =
    "BINARY BIT CHAR DATETIME DECIMAL FLOAT IMAGE INT MONEY NCHAR NUMERIC NVARCHAR REAL "
    "SMALLDATETIME SMALLINT SMALLMONEY SYSNAME TEXT TIMESTAMP TINYINT UNICHAR UNIVARCHAR "
    "VARBINARY VARCHAR ";
constexpr char SybaseFunctions[] =
    "ABS AVG CHARINDEX CONVERT COUNT DATALENGTH DATEADD DATEDIFF DATENAME DATEPART DB_NAME "
    "GETDATE ISNULL LOWER LTRIM MAX MIN OBJECT_NAME PATINDEX REPLICATE RTRIM STR STUFF SUBSTRING "
    "SUM SUSER_NAME UPPER USER_NAME ";
constexpr char SybaseReservedWords[] =
    "ARITH_OVERFLOW BREAK BROWSE CHECKPOINT CLUSTERED COMPUTE CONFIRM CONTROLROW DATABASE DBCC "
    "DISK DUMMY DUMP ENDTRAN ERRLVL ERRORDATA ERRORDATA_READ HOLDLOCK IDENTITY_INSERT INDEX KILL "
    "LINENO LOAD MIRROR MIRROREXIT NOHOLDLOCK NONCLUSTERED NUMERIC_TRUNCATION OFFSETS ONCE PERM "
    "PERMANENT PLAN PRINT PROC PROCESSEXIT RAISERROR READTEXT RECONFIGURE REPLACE ROWCOUNT RULE "
    "SAVE SETUSER SHARED SHUTDOWN STATISTICS STRIPE SYB_IDENTITY SYB_RESTREE TEXTSIZE TRAN "
    "TRUNCATE TSEQUAL UPDATETEXT WAITFOR WRITETEXT ";
constexpr char Interbase6DataTypes[] =
    "BLOB CHAR CSTRING DATE DECIMAL DOUBLE FLOAT INT64 INTEGER NUMERIC SMALLINT TIME TIMESTAMP "
    "VARCHAR ";
constexpr char Interbase6Functions[] =
    "AVG CAST COUNT EXTRACT GEN_ID MAX MIN SUBSTRING SUM UPPER ";
constexpr char Interbase6ReservedWords[] =
    "ACTIVE ASCENDING AUTODDL BASE_NAME BUFFER CACHE CHECK_POINT_LENGTH COMPUTED CONDITIONAL "
    "CONTAINING DATABASE DESCENDING ENTRY_POINT EXIT FILE FILTER FUNCTION GDSCODE GENERATOR "
    "GROUP_COMMIT_WAIT_TIME INACTIVE INDEX LENGTH LOGFILE LOG_BUFFER_SIZE MANUAL MAXIMUM_SEGMENT "
    "MERGE MESSAGE MODULE_NAME NUM_LOG_BUFFERS OVERFLOW PAGE PAGES PAGE_SIZE PASSWORD PLAN "
    "POST_EVENT RAW_PARTITIONS RECORD_VERSION RESERV RESERVING RETAIN RETURNING_VALUES SEGMENT "
    "SHADOW SHARED SINGULAR SNAPSHOT SORT STABILITY STARTING STARTS STATISTICS SUB_TYPE SUSPEND "
    "VARIABLE WAIT ";
constexpr char IngresDataTypes[] =
    "BYTE CHAR DATE DECIMAL FLOAT FLOAT4 FLOAT8 INTEGER INTEGER1 INTEGER2 INTEGER4 LONG MONEY "
    "OBJECT_KEY SMALLINT TABLE_KEY TEXT VARBYTE VARCHAR ";
constexpr char IngresFunctions[] =
    "ABS ATAN AVG CHAREXTRACT CONCAT COS COUNT DATE_PART DATE_TRUNC DBMSINFO DOW EXP HEX IFNULL "
    "INTERVAL LEFT LENGTH LOCATE LOG LOWERCASE MAX MIN MOD PAD RIGHT SHIFT SIN SQUEEZE SUM TRIM "
    "UPPERCASE ";
constexpr char IngresReservedWords[] =
    "ABORT BYREF CALLFRAME CALLPROC CLEAR COPY DEFINE DIRECT DISABLE DISPLAY EMPTY ENABLE ENDLOOP "
    "ENDWHILE EXCLUDING FIELD HELP INCLUDING INDEX INQUIRE_SQL INTEGRITY MESSAGE MODIFY MOVE "
    "NOTRIM PERMIT RAISE REGISTER RELOCATE REMOVE REPEATED RETRIEVE SAVE SAVEPOINT SCREEN SUBMENU "
    "SYSTEM UNTIL ";
// What SQL Server 2000 adds to SQL Server 7.
constexpr char Mssql2kDataTypes[] = "BIGINT SQL_VARIANT";
constexpr char Mssql2kFunctions[] = "COUNT_BIG GETUTCDATE IDENT_CURRENT OBJECTPROPERTY SCOPE_IDENTITY";
constexpr char Mssql2kReservedWords[] = "COLLATE FUNCTION";

// One space-separated list of words, paired with the TSQLHighlighter::Kind value that each of its
// words is entered with.
struct WordList {
    const char* words;
    int kind;
};
using C = TSQLHighlighter;

// A dialect's own lists, entered before the standard words: a word in both keeps the
// dialect's kind (VARCHAR2 a data type in Oracle, EXIT a SQL*Plus command).
std::vector<WordList> dialectLists(TSQLDialect dialect)
{
    // sqlStandard has no case and reaches default, so for it the table holds only the standard
    // reserved words and the table names. sqlMSSQL2K reuses the SQL Server 7 lists and places each
    // 2000 addition right after the 7 list of the same kind.
    switch (dialect) {
    case sqlOracle:
        return {{OracleSqlPlusCommands, C::SqlPlusCommand}, {OracleDefaultPackages, C::DefaultPackage},
                {OracleExceptions, C::Exception}, {OraclePlsqlReservedWords, C::PlsqlKeyword},
                {OracleFunctions, C::Function}, {OracleDataTypes, C::DataType}, {OracleReservedWords, C::Keyword}};
    case sqlMySQL:
        return {{MySqlFunctions, C::Function}, {MySqlDataTypes, C::DataType}, {MySqlReservedWords, C::Keyword}};
    case sqlMSSQL7:
        return {{Mssql7Functions, C::Function}, {Mssql7DataTypes, C::DataType}, {Mssql7ReservedWords, C::Keyword}};
    case sqlMSSQL2K:
        return {{Mssql7Functions, C::Function}, {Mssql2kFunctions, C::Function}, {Mssql7DataTypes, C::DataType},
                {Mssql2kDataTypes, C::DataType}, {Mssql7ReservedWords, C::Keyword},
                {Mssql2kReservedWords, C::Keyword}};
    case sqlSybase:
        return {{SybaseFunctions, C::Function}, {SybaseDataTypes, C::DataType}, {SybaseReservedWords, C::Keyword}};
    case sqlInterbase6:
        return {{Interbase6Functions, C::Function}, {Interbase6DataTypes, C::DataType},
                {Interbase6ReservedWords, C::Keyword}};
    case sqlIngres:
        return {{IngresFunctions, C::Function}, {IngresDataTypes, C::DataType}, {IngresReservedWords, C::Keyword}};
    default:
        return {};
    }
}

// The bucket count handed to every KeywordHashEntryList that rebuildWords builds. The table is
// rebuilt at run time from varying lists, so its size is fixed here rather than derived from a
// largest keyword hash.
constexpr int BucketCount = 509;
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Words may contain digits, '_' and '$' after their first byte, so "total$2" is one word.
// enterMissing uses this same set to split its lists, so any other byte separates words.
constexpr ByteSet WordChars = Letters | Digits | ByteSet::of("_$");
// Bytes 1 to 32 count as blank, which takes in tab and the other control bytes; byte 0 does not.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Enters the words of a list that are not entered yet.
void enterMissing(KeywordHashEntryList& list, QByteArrayView words, int kind)
{
    // Each pass skips separator bytes, then takes the following run of word bytes. For "  my
    // table" the first pass skips two spaces and takes "my", the next skips one space and takes
    // "table".
    qsizetype i = 0;
    while (i < words.size()) {
        while (i < words.size() && !WordChars.contains(uchar(words[i]))) ++i;
        const qsizetype start = i;
        while (i < words.size() && WordChars.contains(uchar(words[i]))) ++i;
        // i == start happens only when the text ends in separators, so no empty word is entered. A
        // word that find already knows keeps its earlier kind: a table named "order items" adds
        // only ITEMS, because ORDER is already a reserved word.
        if (i > start && list.find(words.data() + start, i - start) < 0)
            list.addWord(words.sliced(start, i - start), kind);
    }
}

// Exercises a line comment, a block comment, a ':' bind variable, an apostrophe string, a decimal
// number and the two-byte operators ">=" and "<>".
constexpr char Sample[] =
    "-- Customers who ordered this year, with their totals\n"
    "SELECT c.name, SUM(o.amount) AS total\n"
    "  FROM customers c\n"
    "  JOIN orders o ON o.customer_id = c.id\n"
    " WHERE o.ordered >= :since /* a bind variable */\n"
    "   AND c.country <> 'Nowhere'\n"
    " GROUP BY c.name\n"
    "HAVING SUM(o.amount) > 1000.50\n"
    " ORDER BY total DESC;\n";

} // namespace

// symbolRule is the dispatch default, so any byte that no rules_.set call covers, such as '(' ','
// ';' '*' or '$', becomes a symbol or operator token.
TSQLHighlighter::TSQLHighlighter() : TTableHighlighter(EndOfLine), rules_(&TSQLHighlighter::symbolRule)
{
    // These display names are also the keys that applyFrameDefaults matches in
    // createFrameHighlighter, so renaming one here drops its frame default. finishAttributes is
    // called only after the last addAttribute.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(DataType, addAttribute(QStringLiteral("Data Type"), ClNone, ClNone, fsBold));
    setKindAttribute(DefaultPackage, addAttribute(QStringLiteral("Default Packages"), ClNone, ClNone, fsBold));
    setKindAttribute(Exception, addAttribute(QStringLiteral("Exception"), ClNone, ClNone, fsItalic));
    setKindAttribute(Function, addAttribute(QStringLiteral("Function"), ClNone, ClNone, fsBold));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(PlsqlKeyword, addAttribute(QStringLiteral("PL/SQL Reserved Word"), ClNone, ClNone, fsBold));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    setKindAttribute(SqlPlusCommand, addAttribute(QStringLiteral("SQL*Plus Command"), ClNone, ClNone, fsBold));
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(TableName, addAttribute(QStringLiteral("Table Name")));
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("SQL Files (*.sql)|*.sql"));

    // words_ must be built before any scanning, because wordRule, wordKind and wordCount all
    // dereference it without a null check.
    rebuildWords();

    rules_.set(Blanks, &TSQLHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TSQLHighlighter::wordRule);
    rules_.set(Digits, &TSQLHighlighter::numberRule);
    rules_.set('\'', &TSQLHighlighter::apostropheRule);
    rules_.set('"', &TSQLHighlighter::doubleQuoteRule);
    rules_.set('`', &TSQLHighlighter::backQuoteRule);
    rules_.set('-', &TSQLHighlighter::minusRule);
    rules_.set('/', &TSQLHighlighter::slashRule);
    rules_.set('#', &TSQLHighlighter::hashRule);
    // ':' and '@' share variableRule, which tells the two sigils apart itself.
    rules_.set(":@", &TSQLHighlighter::variableRule);
}

// The early return means that createFrameHighlighter's SetSQLDialect(sqlStandard) on a new object
// rebuilds nothing, since dialect_ already starts as sqlStandard.
void TSQLHighlighter::SetSQLDialect(TSQLDialect dialect)
{
    if (dialect == dialect_)
        return;
    dialect_ = dialect;
    rebuildWords();
}

// This always rebuilds, even when the new list equals the old one.
void TSQLHighlighter::SetTableNames(const QStringList& names)
{
    tableNames_ = names;
    rebuildWords();
}

// Entry order sets priority. Dialect lists are added first without a check; standard words and
// then table names go in only if absent. In MySQL, TEXT stays a DataType even when a table is
// named "text", and in the standard dialect a table named "date" stays a Keyword.
void TSQLHighlighter::rebuildWords()
{
    auto words = std::make_unique<KeywordHashEntryList>(BucketCount, &KeywordHashEntryList::foldedHash, WordChars, true);
    for (const WordList& list : dialectLists(dialect_))
        words->addWords(list.words, list.kind);
    enterMissing(*words, StandardReservedWords, Keyword);
    for (const QString& name : tableNames_)
        enterMissing(*words, name.toLatin1(), TableName);
    // words_ is replaced only once the new table is complete, and the old table is freed by the
    // unique_ptr assignment.
    words_ = std::move(words);
}

int TSQLHighlighter::wordKind(QByteArrayView word) const
{
    return words_->find(word.data(), word.size());
}

// Only these six roles have an attribute; any other role gets nullptr.
THighlighterAttributes* TSQLHighlighter::DefaultAttribute(int role) const
{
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

ByteSet TSQLHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TSQLHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// This is true for every entry in words_ (functions, data types, packages, exceptions and table
// names included), not only for the Keyword kind.
bool TSQLHighlighter::isKeyword(QByteArrayView word) const
{
    return wordKind(word) >= 0;
}

// Inside a block comment or an apostrophe string, Advance does not reset state_. A line that ends
// inside one goes to endOfLine with the state unchanged, so the next line resumes in commentBody
// or apostropheBody.
void TSQLHighlighter::Advance()
{
    tokenStart_ = run_;
    if (state_ == BlockComment || state_ == QuotedString) {
        if (atEnd())
            endOfLine();
        else if (state_ == BlockComment)
            commentBody();
        else
            apostropheBody();
        return;
    }
    // Any state other than the two carried ones is scanned as Normal.
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TSQLHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// The extent comes from WordChars, and the kind is looked up in the dialect table. "SELECT" gives
// Keyword, "SUM" gives Function in MySQL but Identifier in the standard dialect, and "customer_id"
// gives Identifier.
void TSQLHighlighter::wordRule()
{
    const qsizetype end = skip(run_, WordChars);
    const int kind = words_->find(line_ + run_, end - run_);
    tokenKind_ = kind >= 0 ? kind : Identifier;
    run_ = end;
}

void TSQLHighlighter::numberRule()
{
    tokenKind_ = Number;
    run_ = decimalEnd(run_);
}

// state_ is set before the body runs, so a string left open at the line end keeps QuotedString.
// Only the closing apostrophe in apostropheBody puts it back to Normal.
void TSQLHighlighter::apostropheRule()
{
    ++run_;
    state_ = QuotedString;
    apostropheBody();
}

// Two apostrophes in a row stand for one; MySQL also escapes with a backslash. An
// unclosed string goes on on the next line.
void TSQLHighlighter::apostropheBody()
{
    tokenKind_ = String;
    while (run_ < length_) {
        const char c = line_[run_];
        // In MySQL a backslash takes the byte after it too, so 'it\'s' stays one string. A
        // backslash as the last byte of the line advances by one only, and the string stays open.
        // In other dialects the backslash is ordinary and the apostrophe after it closes the
        // string.
        if (c == '\\' && dialect_ == sqlMySQL) {
            run_ += run_ + 1 < length_ ? 2 : 1;
            continue;
        }
        if (c == '\'') {
            // The second apostrophe must lie within the line. 'it''s' steps over "''" and
            // continues, while a single apostrophe ends the string just past itself.
            if (at(run_ + 1) == '\'' && !atEnd(run_ + 1)) {
                run_ += 2;
                continue;
            }
            ++run_;
            state_ = Normal;
            return;
        }
        ++run_;
    }
}

// A quoted name or string on one line; a backslash escapes the next character.
void TSQLHighlighter::doubleQuoteRule()
{
    escapedLiteral(String);
}

// MySQL quotes names in back quotes.
void TSQLHighlighter::backQuoteRule()
{
    // Outside MySQL a back quote is scanned as a one-byte symbol.
    if (dialect_ != sqlMySQL) {
        symbolRule();
        return;
    }
    delimited('`', Identifier);
}

void TSQLHighlighter::minusRule()
{
    // Only "--" starts a line comment; a lone '-' goes to symbolRule, which has no pair starting
    // with '-'.
    if (at(run_ + 1) == '-')
        toLineEnd(Comment);
    else
        symbolRule();
}

void TSQLHighlighter::slashRule()
{
    if (at(run_ + 1) != '*') {
        symbolRule();
        return;
    }
    openSection(2, "*/", Comment, BlockComment);
}

void TSQLHighlighter::commentBody()
{
    if (sectionThrough("*/", Comment))
        state_ = Normal;
}

void TSQLHighlighter::hashRule()
{
    // Only MySQL treats '#' as a line comment; other dialects give a one-byte symbol.
    if (dialect_ == sqlMySQL)
        toLineEnd(Comment);
    else
        symbolRule();
}

// :name (bind and host variables), @name and @@name (local and global variables).
void TSQLHighlighter::variableRule()
{
    qsizetype i = run_ + 1;
    // The doubled sigil is allowed only for '@', so "::x" is not a variable.
    if (line_[run_] == '@' && at(i) == '@')
        ++i;
    // The first byte after the sigil must be a letter or '_'. ":since" and "@@ROWCOUNT" become
    // Variable tokens, while ":=" and "@1" fall back to symbolRule, which still matches ":=" as
    // one pair.
    if (!Letters.contains(at(i)) && at(i) != '_') {
        symbolRule();
        return;
    }
    run_ = skip(i, WordChars);
    tokenKind_ = Variable;
}

void TSQLHighlighter::symbolRule()
{
    // Two-byte operators are tried before one byte, so "<>" is a single token; a lone '<' becomes
    // a one-byte symbol.
    static constexpr std::string_view Pairs[] = {"<=", ">=", "<>", "!=", "||", ":=", "=>"};
    if (!operatorFrom(Pairs, Symbol))
        oneChar(Symbol);
}

// The frame defaults are matched to attributes by the display names passed to addAttribute in the
// constructor.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TSQLHighlighter>()
{
    auto highlighter = std::make_unique<TSQLHighlighter>();
    highlighter->SetSQLDialect(sqlStandard);
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x808080)},
        {"Function", HtmlColor(0x000080)},
        {"Number", HtmlColor(0x808000)},
        {"String", HtmlColor(0x008000)},
        {"Variable", HtmlColor(0x800080)},
    });
    return highlighter;
}
