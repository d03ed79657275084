#pragma once
// SQL made from a model and a qualifier, parameterised: identifiers are
// quoted, constants are bound parameters, never text in the statement.
// Key paths through relationships become left joins, one alias a path.

#include "platform/db/DbValue.h"
#include "platform/db/Model.h"
#include "platform/db/Qualifier.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class SqlDialect { SQLite, PostgreSQL };

struct SqlStatement {
    std::string text;
    std::vector<DbValue> parameters;
};

// "name" with every double quote doubled.
std::string quoteIdentifier(std::string_view identifier);

// The indices of the entity's column attributes (derived ones skipped), in
// the order the select statements give their values.
std::vector<std::size_t> columnAttributesOf(const ModelEntity& entity);

// The entity's columns of the rows the qualifier (null: every row) lets
// through, ordered by the primary key. A key that names no attribute or
// relationship of the model raises DbError kQualifierError.
SqlStatement selectStatement(const Model& model, const ModelEntity& entity, const Qualifier* qualifier,
                             SqlDialect dialect);

// The entity's columns of the rows whose attributes equal the values, in
// primary key order.
SqlStatement rowsMatchingStatement(const ModelEntity& entity, const std::vector<std::string>& attributes,
                                   const std::vector<DbValue>& values, SqlDialect dialect);

}  // namespace vorn
