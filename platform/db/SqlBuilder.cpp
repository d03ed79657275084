/*
 * Builds SELECT statements for an entity, with constants as parameters instead of in the text. A
 * Builder gathers three things while it translates a condition: the parameters, the joins that key
 * paths need, and the aliases of those joins. The condition must therefore be built before the
 * final text is put together, because the joins stand ahead of WHERE in it. The entity's own table
 * is t0 and joined tables are t1, t2 and so on.
 */
#include "platform/db/SqlBuilder.h"

#include "platform/db/DbError.h"

#include <map>

namespace vorn {

namespace {

class Builder {
public:
    Builder(const Model* model, const ModelEntity& entity, SqlDialect dialect)
        : model_(model), entity_(entity), dialect_(dialect) {}

    // Adds the value and returns its mark. The "?" form matches by position alone, so calls must
    // follow the order in which the marks appear in the text.
    std::string placeholder(DbValue value) {
        statement.parameters.push_back(std::move(value));
        return dialect_ == SqlDialect::PostgreSQL ? "$" + std::to_string(statement.parameters.size()) : "?";
    }

    // The qualified column of a key path, adding the joins it needs.
    std::string column(const std::string& keyPath) {
        // For "dept.name" this adds a join from t0 to the dept table as t1 and returns t1."name".
        // It is a LEFT JOIN, so rows without a department stay in the result and can still meet a
        // condition such as dept.name = nil.
        const ModelEntity* at = &entity_;
        std::string alias = "t0";
        std::string prefix;
        std::size_t start = 0;
        for (;;) {
            const std::size_t dot = keyPath.find('.', start);
            const std::string step = keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (dot == std::string::npos) {
                const ModelAttribute* a = at->attributeNamed(step);
                if (!a) unknown(keyPath);
                if (a->isDerived()) {
                    // A derived attribute stands for its own key path.
                    const std::string inner = prefix.empty() ? a->definition : prefix + "." + a->definition;
                    return column(inner);
                }
                return alias + "." + quoteIdentifier(a->columnName);
            }
            // Without a model no relationship can be followed, so a dotted path is an unknown key.
            const ModelRelationship* r = model_ ? at->relationshipNamed(step) : nullptr;
            if (!r) unknown(keyPath);
            prefix = prefix.empty() ? step : prefix + "." + step;
            const ModelEntity* dest = model_->entityNamed(r->destination);
            // Aliases are kept by path, so dept.name and dept.city share one join, while two
            // different paths to the same table get one each.
            auto found = aliases_.find(prefix);
            if (found == aliases_.end()) {
                const std::string next = "t" + std::to_string(aliases_.size() + 1);
                std::string on;
                for (const ModelJoin& j : r->joins) {
                    if (!on.empty()) on += " AND ";
                    // The model must hold the destination and the attributes named on both sides
                    // of each join.
                    on += alias + "." + quoteIdentifier(at->attributeNamed(j.sourceAttribute)->columnName) + " = " +
                          next + "." + quoteIdentifier(dest->attributeNamed(j.destinationAttribute)->columnName);
                }
                joins_ += " LEFT JOIN " + quoteIdentifier(dest->externalName) + " " + next + " ON " + on;
                found = aliases_.emplace(prefix, next).first;
            }
            alias = found->second;
            at = dest;
            start = dot + 1;
        }
    }

    [[noreturn]] void unknown(const std::string& keyPath) const {
        throw DbError(kQualifierError, "unknown key \"" + keyPath + "\" for entity " + entity_.name);
    }

    std::string condition(const Qualifier& q) {
        switch (q.kind) {
        case Qualifier::Kind::Not: return "NOT (" + condition(q.children.front()) + ")";
        case Qualifier::Kind::And:
        case Qualifier::Kind::Or: {
            std::string out;
            for (const Qualifier& c : q.children) {
                if (!out.empty()) out += q.kind == Qualifier::Kind::And ? " AND " : " OR ";
                out += "(" + condition(c) + ")";
            }
            return out;
        }
        case Qualifier::Kind::Compare: break;
        }
        const std::string col = column(q.keyPath);
        // In SQL a comparison with NULL is never true, so nil has to become IS NULL or IS NOT
        // NULL; an ordering or a pattern against nil is refused.
        if (q.constant.isNull()) {
            if (q.op == Qualifier::Op::Equal) return col + " IS NULL";
            if (q.op == Qualifier::Op::NotEqual) return col + " IS NOT NULL";
            throw DbError(kQualifierError, "nil compares only with = or !=");
        }
        switch (q.op) {
        case Qualifier::Op::Equal: return col + " = " + placeholder(q.constant);
        case Qualifier::Op::NotEqual: return col + " <> " + placeholder(q.constant);
        case Qualifier::Op::Less: return col + " < " + placeholder(q.constant);
        case Qualifier::Op::Greater: return col + " > " + placeholder(q.constant);
        case Qualifier::Op::LessOrEqual: return col + " <= " + placeholder(q.constant);
        case Qualifier::Op::GreaterOrEqual: return col + " >= " + placeholder(q.constant);
        case Qualifier::Op::Like: return col + " LIKE " + placeholder(likePattern(q.constant)) + " ESCAPE '\\'";
        case Qualifier::Op::CaseInsensitiveLike:
            return "UPPER(" + col + ") LIKE UPPER(" + placeholder(likePattern(q.constant)) + ") ESCAPE '\\'";
        }
        return col;
    }

    // SQL's own wildcards are escaped so that they match themselves, then * and ? are translated:
    // 50%* becomes 50\%%. The ESCAPE clause in condition names the same backslash. Constants that
    // are not strings pass unchanged.
    static DbValue likePattern(const DbValue& constant) {
        if (constant.kind != DbValue::Kind::String) return constant;
        std::string out;
        for (char c : constant.text) {
            if (c == '%' || c == '_' || c == '\\') {
                out += '\\';
                out += c;
            } else if (c == '*') {
                out += '%';
            } else if (c == '?') {
                out += '_';
            } else {
                out += c;
            }
        }
        return DbValue::ofText(out);
    }

    // Columns come in the order of columnAttributesOf, which tells a reader of the rows which
    // attribute each value belongs to. An entity with no stored columns selects 1, which keeps the
    // statement valid.
    std::string selectList() const {
        std::string out;
        for (std::size_t i : columnAttributesOf(entity_)) {
            if (!out.empty()) out += ", ";
            out += "t0." + quoteIdentifier(entity_.attributes[i].columnName);
        }
        return out.empty() ? "1" : out;
    }

    // Without a primary key there is no ORDER BY, and the order is left to the database.
    std::string orderBy() const {
        std::string out;
        for (const std::string& k : entity_.primaryKeyAttributes) {
            out += out.empty() ? " ORDER BY " : ", ";
            out += "t0." + quoteIdentifier(entity_.attributeNamed(k)->columnName);
        }
        return out;
    }

    SqlStatement statement;
    std::string joins_;

private:
    const Model* model_;
    const ModelEntity& entity_;
    SqlDialect dialect_;
    std::map<std::string, std::string> aliases_;
};

}  // namespace

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
std::string quoteIdentifier(std::string_view identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Gives positions in entity.attributes: with the second of three attributes derived, the result is
// 0, 2.
std::vector<std::size_t> columnAttributesOf(const ModelEntity& entity) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < entity.attributes.size(); ++i)
        if (!entity.attributes[i].isDerived()) out.push_back(i);
    return out;
}

SqlStatement selectStatement(const Model& model, const ModelEntity& entity, const Qualifier* qualifier,
                             SqlDialect dialect) {
    Builder b(&model, entity, dialect);
    // Has to run before the text below is assembled, since it fills joins_ and the parameters.
    const std::string where = qualifier ? " WHERE " + b.condition(*qualifier) : std::string();
    b.statement.text = "SELECT " + b.selectList() + " FROM " + quoteIdentifier(entity.externalName) + " t0" +
                       b.joins_ + where + b.orderBy();
    return std::move(b.statement);
}

SqlStatement rowsMatchingStatement(const ModelEntity& entity, const std::vector<std::string>& attributes,
                                   const std::vector<DbValue>& values, SqlDialect dialect) {
    Builder b(nullptr, entity, dialect);
    std::string where;
    // Pairs attributes with values and stops at the shorter list; with no pairs there is no WHERE
    // and all rows are selected. A null value matches no row, since it is compared with "=".
    // Having no model, this Builder makes no joins, so the text leaves joins_ out.
    for (std::size_t i = 0; i < attributes.size() && i < values.size(); ++i) {
        if (!where.empty()) where += " AND ";
        where += b.column(attributes[i]) + " = " + b.placeholder(values[i]);
    }
    b.statement.text = "SELECT " + b.selectList() + " FROM " + quoteIdentifier(entity.externalName) + " t0" +
                       (where.empty() ? std::string() : " WHERE " + where) + b.orderBy();
    return std::move(b.statement);
}

}  // namespace vorn
