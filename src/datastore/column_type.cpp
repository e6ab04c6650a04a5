#include "datastore/column_type.h"

#include "util/fixed_point.h"

#include <QMetaType>

namespace zelvio::datastore {

namespace {

// The character set number the server gives binary data.
constexpr unsigned kBinaryCharset = 63;

} // namespace

int valueTypeOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return QMetaType::Int;
    case MYSQL_TYPE_LONGLONG:
        return QMetaType::LongLong;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        switch (f.decimals) {
        case 0:
            return QMetaType::LongLong;
        case util::Quantity::decimals:
            return qMetaTypeId<util::Quantity>();
        case util::Rate::decimals:
            return qMetaTypeId<util::Rate>();
        default:
            // 1, 2 and 4 places fit Money exactly; more (an average, a product of two columns) are
            // rounded to Money's places by its rule.
            return qMetaTypeId<util::Money>();
        }
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return QMetaType::Double;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return QMetaType::QDate;
    case MYSQL_TYPE_TIME:
        return QMetaType::QTime;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType::QDateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BIT:
        return f.charsetnr == kBinaryCharset ? QMetaType::QByteArray : QMetaType::QString;
    default:
        return QMetaType::QString;
    }
}

} // namespace zelvio::datastore
