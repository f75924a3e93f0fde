// The SQL highlighter, with the vocabularies of several database dialects.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

#include <QStringList>

#include <memory>

enum TSQLDialect : int {
    sqlStandard, sqlInterbase6, sqlMSSQL7, sqlMySQL, sqlOracle, sqlSybase, sqlIngres, sqlMSSQL2K,
};

class TSQLHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment, DataType, DefaultPackage, Exception, Function, Identifier, Number, PlsqlKeyword, Keyword,
        Space, SqlPlusCommand, String, Symbol, TableName, Variable, EndOfLine,
    };
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,   // inside "/*" ... "*/"
        QuotedString = 2,   // inside an apostrophe string
    };

    TSQLHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("SQL"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The dialect chooses the words and a few token rules: MySQL adds "#" comments,
    // backslash escapes in apostrophe strings and back-quoted names. Changing it
    // rebuilds the word lists; the table names stay.
    TSQLDialect SQLDialect() const { return dialect_; }
    void SetSQLDialect(TSQLDialect dialect);
    // Names shown as "Table Name", compared without regard to case. A name that is a
    // word of the dialect keeps the dialect's kind.
    QStringList TableNames() const { return tableNames_; }
    void SetTableNames(const QStringList& names);

    // The kind of a word in the current dialect and table names, or -1.
    int wordKind(QByteArrayView word) const;
    // The number of words of the dialect and table names.
    int wordCount() const { return words_->count(); }

private:
    void rebuildWords();

    void spaceRule();
    void wordRule();
    void numberRule();
    void apostropheRule();
    void doubleQuoteRule();
    void backQuoteRule();
    void minusRule();
    void slashRule();
    void hashRule();
    void variableRule();
    void symbolRule();
    void commentBody();
    void apostropheBody();

    DispatchTable<TSQLHighlighter> rules_;
    TSQLDialect dialect_ = sqlStandard;
    QStringList tableNames_;
    std::unique_ptr<KeywordHashEntryList> words_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};
