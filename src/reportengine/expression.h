#pragma once

#include "reportengine/value.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace zelvio::reportengine {

// Expressions of templates, tokenised and parsed once into a node list, then bound to data sources,
// variables and aggregate slots by the layout, and evaluated for every row.
//
//   fr1."URUN_TANIM"   fr1.URUN_TANIM     a field of a data source
//   DOLAR                                  a report variable (its value is itself an expression)
//   Page  TotalPages  Line  Date  Time  Now   built-in values ("Page#", "TotalPages#", "Line#" too)
//   'text', 'it''s'    12   12.5   true     literals (a point marks decimals)
//   + - * /  = <> < > <= >=  and or not  ( )
//   SUM(expr [, Band])  AVG  MIN  MAX   COUNT([Band])      aggregates over a data band
//   IIF(c, a, b) UPPER LOWER TRIM VAL STR LENGTH COPY(s, from, count) ROUND(x, places) FORMAT(x, 'pattern')
//
// Names of variables, functions and data sources ignore letter case.

enum class Builtin { Page, TotalPages, Line, Date, Time, Now };
// "Page", "TotalPages", "Line" (also with "#"), "Date", "Time", "Now"; letter case ignored.
std::optional<Builtin> builtinByName(const QString &name);
enum class AggregateFunction { Sum, Count, Avg, Min, Max };

class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual Value field(int source, int column) const = 0;
    virtual Value variable(int index) const = 0;
    virtual Value builtin(Builtin which) const = 0;
    virtual Value aggregate(int slot) const = 0;
};

struct ExprNode {
    enum Kind { Const, Field, Name, Aggregate, Unary, Binary, Call };
    Kind kind = Const;
    int op = 0;      // operator, function or aggregate function
    Value constant;  // Const
    QString name;    // Field: source; Name: the name; Aggregate: its band ("" for the default)
    QString column;  // Field: the column
    std::vector<int> args;
    // Set when bound: Field source and column, Name variable index (or -1 and `builtin`), Aggregate slot.
    int source = -1;
    int index = -1;
    Builtin builtin = Builtin::Page;
    bool bound = false;
};

class Expression {
public:
    // nullptr and a Turkish `error` when the text is not an expression.
    static std::shared_ptr<Expression> parse(const QString &text, QString *error);

    const QString &text() const { return m_text; }
    std::vector<ExprNode> &nodes() { return m_nodes; }
    const std::vector<ExprNode> &nodes() const { return m_nodes; }
    int root() const { return m_root; }

    // Evaluates the whole expression, or one node of it (an aggregate's argument).
    Value evaluate(const EvalContext &context) const { return evaluate(context, m_root); }
    Value evaluate(const EvalContext &context, int node) const;

    // The single string literal this expression is, when it is one ('abc').
    bool isStringLiteral() const;
    bool usesBuiltin(Builtin b) const;

private:
    friend class Parser;
    QString m_text;
    std::vector<ExprNode> m_nodes;
    int m_root = -1;
};

// A text object's text: literal pieces and [expressions].
struct TextSegment {
    QString literal;
    std::shared_ptr<Expression> expression; // null for a literal piece
};

// Empty list and `error` set when a bracket is not closed or an expression does not parse.
std::vector<TextSegment> parseTextTemplate(const QString &text, QString *error);

// Quotes a text as a string literal: it then evaluates to exactly this text ("it's" -> 'it''s').
QString quotedText(const QString &text);

} // namespace zelvio::reportengine
