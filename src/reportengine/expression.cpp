/*
 * Turns expression text into a tree of nodes and computes its value. Parser cuts the text into
 * tokens, then builds the nodes by recursive descent in one vector, where nodes refer to each
 * other by index. It leaves field, variable and aggregate names as text, so their indexes must be
 * filled in before evaluate() walks the tree and takes the live values from an EvalContext.
 * parseTextTemplate() splits a text into literal pieces and bracketed expressions, which go
 * through Expression::parse(). Syntax errors come back as a message, evaluation errors as a thrown
 * EvalError.
 */
#include "reportengine/expression.h"
#include "reportengine/display_format.h"

#include "util/fixed_point.h"
#include "util/turkish_text.h"

#include <QLocale>

namespace zelvio::reportengine {

namespace {

// These values are stored as plain ints in ExprNode::op and overlap: Neg, Add and Iif are all 0.
// The number has a meaning only together with the node's kind, so the parser must set both.
enum UnaryOp { Neg, Not };
enum BinaryOp { Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or };
enum Function { Iif, Upper, Lower, Trim, Val, Str, Length, Copy, Round, Format };

// parseCall() refuses a call whose argument count differs from `arity`, which is why evaluate()
// can index the arguments without checking. A changed arity here needs a matching change in
// evaluate().
struct FunctionInfo {
    const char *name;
    Function id;
    int arity;
};

constexpr FunctionInfo kFunctions[] = {
    {"IIF", Iif, 3},   {"UPPER", Upper, 1},   {"LOWER", Lower, 1}, {"TRIM", Trim, 1},   {"VAL", Val, 1},
    {"STR", Str, 1},   {"LENGTH", Length, 1}, {"COPY", Copy, 3},   {"ROUND", Round, 2}, {"FORMAT", Format, 2},
};

struct AggregateInfo {
    const char *name;
    AggregateFunction id;
};

constexpr AggregateInfo kAggregates[] = {
    {"SUM", AggregateFunction::Sum}, {"COUNT", AggregateFunction::Count}, {"AVG", AggregateFunction::Avg},
    {"MIN", AggregateFunction::Min}, {"MAX", AggregateFunction::Max},
};

struct BuiltinName {
    const char *name;
    Builtin builtin;
};

constexpr BuiltinName kBuiltins[] = {
    {"Page", Builtin::Page}, {"Page#", Builtin::Page}, {"TotalPages", Builtin::TotalPages}, {"TotalPages#", Builtin::TotalPages},
    {"Line", Builtin::Line}, {"Line#", Builtin::Line}, {"Date", Builtin::Date},             {"Time", Builtin::Time},
    {"Now", Builtin::Now},
};

struct Token {
    enum Kind { End, Number, String, QuotedName, Ident, Op };
    Kind kind = End;
    QString text;
    qsizetype pos = 0;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
// '#' is allowed after the first character so that "Page#" is read as one name.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

} // namespace

// One-shot parser: run() is called once per object. Each parse method handles one precedence level
// and calls the next tighter one: or, and, not, comparison, additive, multiplicative, unary,
// primary. They return the index of the node they built, or -1 after an error. For "1 + 2 * 3" the
// constants become nodes 0 to 2, the product node 3 with arguments 1 and 2, and the sum node 4
// with arguments 0 and 3, which is the root.
class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    std::shared_ptr<Expression> run(QString *error)
    {
        auto e = std::make_shared<Expression>();
        e->m_text = m_text;
        m_expr = e.get();
        // peek() and take() rely on the End token that tokenize() appends last, so parsing must
        // not start when it fails.
        if (tokenize()) {
            const int root = parseOr();
            // A complete expression has to use up the tokens. In "a b" the parse stops after a,
            // and the leftover b is reported here.
            if (m_error.isEmpty() && peek().kind != Token::End)
                fail(QStringLiteral("Beklenmeyen \"%1\"").arg(peek().text));
            e->m_root = root;
        }
        // After an error the half-built tree is dropped, so -1 indexes that reached a parent's
        // arguments are not seen by evaluate().
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return nullptr;
        }
        return e;
    }

private:
    bool tokenize()
    {
        qsizetype i = 0;
        const qsizetype n = m_text.size();
        while (i < n) {
            const QChar c = m_text[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            if (c.isDigit()) {
                qsizetype j = i;
                while (j < n && m_text[j].isDigit())
                    ++j;
                // The dot joins the number only when a digit follows: "12.5" is one token, while
                // "12." gives 12 and a separate "." operator.
                if (j + 1 < n && m_text[j] == u'.' && m_text[j + 1].isDigit()) {
                    ++j;
                    while (j < n && m_text[j].isDigit())
                        ++j;
                }
                t.kind = Token::Number;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else if (c == u'\'' || c == u'"') {
                // 'text' with '' for a quote inside; "COLUMN NAME" likewise with "".
                QString value;
                qsizetype j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (m_text[j] == c) {
                        if (j + 1 < n && m_text[j + 1] == c) {
                            value += c;
                            j += 2;
                            continue;
                        }
                        closed = true;
                        ++j;
                        break;
                    }
                    value += m_text[j++];
                }
                if (!closed) {
                    fail(QStringLiteral("Kapanmamış tırnak"));
                    return false;
                }
                t.kind = c == u'\'' ? Token::String : Token::QuotedName;
                t.text = value;
                i = j;
            } else if (isIdentStart(c)) {
                qsizetype j = i;
                while (j < n && isIdentChar(m_text[j]))
                    ++j;
                t.kind = Token::Ident;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else {
                // The two-character operators are tried before the single ones; otherwise "<="
                // would be split into "<" and "=", and the comparison would fail to parse.
                static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
                t.kind = Token::Op;
                for (const QString &op : twoChar) {
                    if (QStringView(m_text).mid(i, 2) == op)
                        t.text = op;
                }
                if (t.text.isEmpty()) {
                    if (!QStringLiteral("+-*/()=<>,.").contains(c)) {
                        fail(QStringLiteral("Beklenmeyen karakter \"%1\"").arg(c));
                        return false;
                    }
                    t.text = c;
                }
                i += t.text.size();
            }
            m_tokens.push_back(t);
        }
        m_tokens.push_back(Token{Token::End, QString(), n});
        return true;
    }

    const Token &peek() const { return m_tokens[m_pos]; }
    // Stays on the End token instead of moving past it, so peek() remains in range however often
    // the parser takes after the end.
    Token take() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }
    bool isOp(const char *op) const { return peek().kind == Token::Op && peek().text == QLatin1String(op); }
    bool isWord(const char *w) const
    {
        return peek().kind == Token::Ident && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool expectOp(const char *op)
    {
        if (isOp(op)) {
            take();
            return true;
        }
        fail(peek().kind == Token::End ? QStringLiteral("\"%1\" eksik").arg(QLatin1String(op))
                                       : QStringLiteral("\"%1\" yerine \"%2\" var").arg(QLatin1String(op), peek().text));
        return false;
    }

    // Nodes are linked by index and not by pointer because push_back may move the vector's
    // contents.
    int add(ExprNode node)
    {
        m_expr->m_nodes.push_back(std::move(node));
        return int(m_expr->m_nodes.size()) - 1;
    }
    int binary(int op, int l, int r)
    {
        ExprNode n;
        n.kind = ExprNode::Binary;
        n.op = op;
        n.args = {l, r};
        return add(std::move(n));
    }
    void fail(const QString &what)
    {
        // The first error is kept: the callers go on for a moment while the recursion unwinds, and
        // their follow-up errors would hide the cause.
        if (m_error.isEmpty())
            m_error = what;
    }

    int parseOr()
    {
        int l = parseAnd();
        while (m_error.isEmpty() && isWord("or")) {
            take();
            l = binary(Or, l, parseAnd());
        }
        return l;
    }
    int parseAnd()
    {
        int l = parseNot();
        while (m_error.isEmpty() && isWord("and")) {
            take();
            l = binary(And, l, parseNot());
        }
        return l;
    }
    // NOT binds looser than a comparison but tighter than AND: "not a = b and c" means (not (a =
    // b)) and c.
    int parseNot()
    {
        if (isWord("not")) {
            take();
            ExprNode n;
            n.kind = ExprNode::Unary;
            n.op = Not;
            n.args = {parseNot()};
            return add(std::move(n));
        }
        return parseComparison();
    }
    // Takes at most one comparison. In "a < b < c" the second "<" is left over, and run() rejects
    // it as unexpected.
    int parseComparison()
    {
        const int l = parseAdditive();
        static const std::pair<const char *, BinaryOp> ops[] = {{"=", Eq}, {"<>", Ne}, {"<=", Le}, {">=", Ge}, {"<", Lt}, {">", Gt}};
        for (const auto &[text, op] : ops) {
            if (m_error.isEmpty() && isOp(text)) {
                take();
                return binary(op, l, parseAdditive());
            }
        }
        return l;
    }
    // The loop hangs the result so far on the left, which makes equal operators group from the
    // left: "8 - 3 - 2" is (8 - 3) - 2 = 3. The other looping levels work the same way.
    int parseAdditive()
    {
        int l = parseMultiplicative();
        while (m_error.isEmpty() && (isOp("+") || isOp("-"))) {
            const int op = take().text == u"+" ? Add : Sub;
            l = binary(op, l, parseMultiplicative());
        }
        return l;
    }
    int parseMultiplicative()
    {
        int l = parseUnary();
        while (m_error.isEmpty() && (isOp("*") || isOp("/"))) {
            const int op = take().text == u"*" ? Mul : Div;
            l = binary(op, l, parseUnary());
        }
        return l;
    }
    // Recurses for repeated signs, so "--3" is accepted. The sign binds tighter than "*": "-2 * 3"
    // is (-2) * 3. A unary plus adds no node.
    int parseUnary()
    {
        if (isOp("-")) {
            take();
            ExprNode n;
            n.kind = ExprNode::Unary;
            n.op = Neg;
            n.args = {parseUnary()};
            return add(std::move(n));
        }
        if (isOp("+")) {
            take();
            return parseUnary();
        }
        return parsePrimary();
    }

    int parsePrimary()
    {
        if (!m_error.isEmpty())
            return -1;
        const Token t = take();
        ExprNode n;
        switch (t.kind) {
        case Token::End:
            fail(QStringLiteral("İfade eksik"));
            return -1;
        case Token::Number: {
            const auto d = Decimal::parseDb(t.text);
            if (!d) {
                fail(QStringLiteral("Sayı çok büyük: %1").arg(t.text));
                return -1;
            }
            // With no decimals the units are the number itself, so it is kept as a whole number
            // and not as a Decimal.
            n.constant = d->decimals == 0 ? Value(d->units) : Value(*d);
            return add(std::move(n));
        }
        case Token::String:
            n.constant = Value(t.text);
            return add(std::move(n));
        // A double-quoted name is valid only behind "source.", where the Ident branch below takes
        // it; on its own it is an error. Literal text needs single quotes.
        case Token::QuotedName:
            fail(QStringLiteral("Alan adının önünde veri kaynağı yok: \"%1\"").arg(t.text));
            return -1;
        case Token::Op:
            if (t.text == u"(") {
                const int inner = parseOr();
                expectOp(")");
                return inner;
            }
            fail(QStringLiteral("Beklenmeyen \"%1\"").arg(t.text));
            return -1;
        case Token::Ident:
            break;
        }
        // Tested before "." and "(", so these two words are constants even where a source,
        // variable or function has the same name.
        if (t.text.compare(u"true", Qt::CaseInsensitive) == 0 || t.text.compare(u"false", Qt::CaseInsensitive) == 0) {
            n.constant = Value(t.text.compare(u"true", Qt::CaseInsensitive) == 0);
            return add(std::move(n));
        }
        // fr1."UNIT PRICE" gives name fr1 and column UNIT PRICE. Only the names are stored;
        // evaluate() reads the numeric source and index, which are not set here.
        if (isOp(".")) {
            take();
            const Token column = take();
            if (column.kind != Token::Ident && column.kind != Token::QuotedName) {
                fail(QStringLiteral("%1 veri kaynağından sonra alan adı bekleniyor").arg(t.text));
                return -1;
            }
            n.kind = ExprNode::Field;
            n.name = t.text;
            n.column = column.text;
            return add(std::move(n));
        }
        if (isOp("("))
            return parseCall(t.text);
        // A bare name may be a variable or a builtin. That stays open here: evaluate() treats an
        // index of 0 or more as a variable and a negative one as a builtin.
        n.kind = ExprNode::Name;
        n.name = t.text;
        return add(std::move(n));
    }

    // Called with "(" as the next token. Aggregates are looked up first, then plain functions.
    // COUNT takes just an optional band name and no expression, while the others take an
    // expression and an optional band: SUM(fr1.QTY * 2, Band1) stores the product as argument and
    // Band1 as name.
    int parseCall(const QString &name)
    {
        take(); // "("
        for (const auto &a : kAggregates) {
            if (name.compare(QLatin1String(a.name), Qt::CaseInsensitive) != 0)
                continue;
            if (m_inAggregate) {
                fail(QStringLiteral("%1 içinde başka bir toplam işlevi kullanılamaz").arg(name.toUpper()));
                return -1;
            }
            ExprNode n;
            n.kind = ExprNode::Aggregate;
            n.op = int(a.id);
            if (a.id == AggregateFunction::Count) {
                if (peek().kind == Token::Ident)
                    n.name = take().text;
            } else {
                // The flag is up only while the argument is parsed. SUM(1 + COUNT()) is therefore
                // refused, but SUM(a) + SUM(b) and an aggregate inside IIF are accepted.
                m_inAggregate = true;
                n.args = {parseOr()};
                m_inAggregate = false;
                if (isOp(",")) {
                    take();
                    if (peek().kind != Token::Ident) {
                        fail(QStringLiteral("%1 işlevinin ikinci bilgisi bir bant adı olmalı").arg(name.toUpper()));
                        return -1;
                    }
                    n.name = take().text;
                }
            }
            if (!expectOp(")"))
                return -1;
            return add(std::move(n));
        }
        for (const auto &f : kFunctions) {
            if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0)
                continue;
            ExprNode n;
            n.kind = ExprNode::Call;
            n.op = f.id;
            // An empty argument list skips the loop and is left to the arity check, which reports
            // how many arguments the function takes.
            if (!isOp(")")) {
                n.args.push_back(parseOr());
                while (m_error.isEmpty() && isOp(",")) {
                    take();
                    n.args.push_back(parseOr());
                }
            }
            if (!expectOp(")"))
                return -1;
            if (int(n.args.size()) != f.arity) {
                fail(QStringLiteral("%1 işlevi %2 bilgi alır").arg(name.toUpper()).arg(f.arity));
                return -1;
            }
            return add(std::move(n));
        }
        fail(QStringLiteral("Bilinmeyen işlev: %1").arg(name));
        return -1;
    }

    QString m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    Expression *m_expr = nullptr;
    QString m_error;
    bool m_inAggregate = false;
};

std::optional<Builtin> builtinByName(const QString &name)
{
    for (const BuiltinName &b : kBuiltins) {
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
            return b.builtin;
    }
    return std::nullopt;
}

// `error` may be null and is written only on failure, so a null result is the sign to test for.
std::shared_ptr<Expression> Expression::parse(const QString &text, QString *error)
{
    return Parser(text).run(error);
}

namespace {

// Throws EvalError when the value has no decimal form. A result without decimals is returned as a
// whole number, as number literals are.
Value roundTo(const Value &v, int places)
{
    const auto d = v.toDecimal();
    if (!d)
        throw EvalError(QStringLiteral("Sayı olmayan bir değer yuvarlanamaz: \"%1\"").arg(v.toText()));
    const Decimal r = d->rounded(places);
    return r.decimals == 0 ? Value(r.units) : Value(r);
}

} // namespace

// Computes the node at `index` by first computing its arguments. It changes nothing in the tree,
// so one expression can be evaluated again for each row with a different context. `index` must be
// a valid node, which the unchecked lookup relies on.
Value Expression::evaluate(const EvalContext &context, int index) const
{
    const ExprNode &n = m_nodes[size_t(index)];
    switch (n.kind) {
    case ExprNode::Const:
        return n.constant;
    case ExprNode::Field:
        return context.field(n.source, n.index);
    case ExprNode::Name:
        return n.index >= 0 ? context.variable(n.index) : context.builtin(n.builtin);
    // The argument is not evaluated here; the result is read from the aggregate slot that the
    // context keeps under this index.
    case ExprNode::Aggregate:
        return context.aggregate(n.index);
    case ExprNode::Unary: {
        const Value v = evaluate(context, n.args[0]);
        return n.op == Neg ? negate(v) : Value(!v.toBool());
    }
    case ExprNode::Binary: {
        // The right side is evaluated only if the left has not settled the result: in "fr1.QTY <>
        // 0 and 10 / fr1.QTY > 1" the division is not run when QTY is 0.
        if (n.op == And)
            return Value(evaluate(context, n.args[0]).toBool() && evaluate(context, n.args[1]).toBool());
        if (n.op == Or)
            return Value(evaluate(context, n.args[0]).toBool() || evaluate(context, n.args[1]).toBool());
        const Value l = evaluate(context, n.args[0]);
        const Value r = evaluate(context, n.args[1]);
        switch (n.op) {
        case Add:
            return add(l, r);
        case Sub:
            return subtract(l, r);
        case Mul:
            return multiply(l, r);
        case Div:
            return divide(l, r);
        case Eq:
            return Value(compare(l, r) == 0);
        case Ne:
            return Value(compare(l, r) != 0);
        case Lt:
            return Value(compare(l, r) < 0);
        case Gt:
            return Value(compare(l, r) > 0);
        case Le:
            return Value(compare(l, r) <= 0);
        case Ge:
            return Value(compare(l, r) >= 0);
        }
        return Value();
    }
    case ExprNode::Call: {
        // Arguments are evaluated on request, so IIF computes only the chosen branch, and an error
        // in the other branch cannot surface.
        auto arg = [&](int i) { return evaluate(context, n.args[size_t(i)]); };
        switch (Function(n.op)) {
        case Iif:
            return arg(0).toBool() ? arg(1) : arg(2);
        case Upper:
            return Value(util::UpperCaseEx(arg(0).toText()));
        case Lower:
            // QString::toLower() ignores the locale, hence the explicit Turkish one.
            return Value(QLocale(QLocale::Turkish).toLower(arg(0).toText()));
        case Trim:
            return Value(arg(0).toText().trimmed());
        case Val: {
            const Value v = arg(0);
            const auto number = v.toNumber();
            if (!number)
                throw EvalError(QStringLiteral("Sayıya çevrilemiyor: \"%1\"").arg(v.toText()));
            return *number;
        }
        case Str:
            return Value(arg(0).toText());
        case Length:
            return Value(std::int64_t(arg(0).toText().size()));
        case Copy: {
            const QString s = arg(0).toText();
            // Positions count from 1: COPY('report', 2, 3) reads three characters from offset 1
            // and gives "epo". A start outside the text or a count of 0 or less gives empty text,
            // and a count beyond the end is cut off by mid().
            const qsizetype from = qsizetype(arg(1).toDouble()), count = qsizetype(arg(2).toDouble());
            if (from < 1 || count <= 0 || from > s.size())
                return Value(QString());
            return Value(s.mid(from - 1, count));
        }
        case Round:
            return roundTo(arg(0), int(arg(1).toDouble()));
        case Format: {
            const Value v = arg(0);
            const QString pattern = arg(1).toText();
            // The value's type decides whether the pattern is read as a date or a number pattern.
            // A null value gives empty text.
            return Value(formatValue(v, DisplayFormat{v.isTemporal() ? FormatKind::Date : FormatKind::Number, pattern}));
        }
        }
        return Value();
    }
    }
    return Value();
}

// True only for a single quoted text: 'a' + 'b' has a Binary root and does not count. The m_root
// test covers an expression without a parsed tree.
bool Expression::isStringLiteral() const
{
    return m_root >= 0 && m_nodes[size_t(m_root)].kind == ExprNode::Const && m_nodes[size_t(m_root)].constant.isText();
}

bool Expression::usesBuiltin(Builtin b) const
{
    for (const ExprNode &n : m_nodes) {
        // Unbound names are skipped, so the answer is meaningful only after binding. A variable
        // that shares the builtin's name has an index of 0 or more and is not counted.
        if (n.kind == ExprNode::Name && n.bound && n.index < 0 && n.builtin == b)
            return true;
    }
    return false;
}

// Splits "Sum: [SUM(fr1.QTY)] pcs" into the literal "Sum: ", an expression and the literal " pcs".
// A segment without an expression is literal. Both an empty text and a failure return an empty
// list, so the caller has to look at `error` to tell them apart.
std::vector<TextSegment> parseTextTemplate(const QString &text, QString *error)
{
    std::vector<TextSegment> out;
    QString literal;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        // The matching "]" is the first one outside quotes: a string inside may hold brackets.
        qsizetype j = i + 1;
        QChar quote;
        while (j < n) {
            const QChar c = text[j];
            // A doubled quote needs no special case: the first one closes the string and the
            // second reopens it, so a "]" after it still counts as quoted.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u']') {
                break;
            }
            ++j;
        }
        if (j >= n) {
            if (error)
                *error = QStringLiteral("Kapanmamış köşeli parantez: %1").arg(text.mid(i));
            return {};
        }
        const QString source = text.mid(i + 1, j - i - 1);
        if (source.trimmed().isEmpty()) {
            if (error)
                *error = QStringLiteral("Köşeli parantezlerin içi boş");
            return {};
        }
        QString why;
        auto e = Expression::parse(source, &why);
        if (!e) {
            if (error)
                *error = QStringLiteral("[%1]: %2").arg(source, why);
            return {};
        }
        // Empty literals are not stored: "[a][b]" gives two segments, not three.
        if (!literal.isEmpty())
            out.push_back({literal, nullptr});
        literal.clear();
        out.push_back({QString(), std::move(e)});
        i = j + 1;
    }
    if (!literal.isEmpty())
        out.push_back({literal, nullptr});
    return out;
}

// The inverse of how tokenize() reads a single-quoted string: it's becomes 'it''s', which parses
// back to it's.
QString quotedText(const QString &text)
{
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

} // namespace zelvio::reportengine
