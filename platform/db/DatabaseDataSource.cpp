/*
 * Turns the rows of a SELECT on one entity into objects and follows their relationships with
 * further SELECTs. Both fetchObjects and relatedObjects end in readObjects, which sends the
 * statement over the data source's one channel and reads or cancels its rows before it returns, so
 * a later relationship fetch finds the channel free. Objects point back to their data source, so
 * relatedObjects must not be called once that is gone.
 */
#include "platform/db/DatabaseDataSource.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlBuilder.h"

#include <set>

namespace vorn {

const DbValue* FetchedObject::attributeValue(const std::string& name) const {
    for (std::size_t i = 0; i < entity_->attributes.size(); ++i)
        if (entity_->attributes[i].name == name) return &values_[i];
    return nullptr;
}

std::vector<FetchedObject> FetchedObject::relatedObjects(const std::string& relationshipName) const {
    const ModelRelationship* r = entity_->relationshipNamed(relationshipName);
    if (!r || !source_) return {};
    // Needs no null check, as reading a model refuses a relationship whose destination names no
    // entity.
    const ModelEntity* dest = source_->model_->entityNamed(r->destination);
    std::vector<std::string> keys;
    std::vector<DbValue> values;
    for (const ModelJoin& j : r->joins) {
        const DbValue* v = attributeValue(j.sourceAttribute);
        // A null in one join column means nothing is related, so no statement is sent.
        if (!v || v->isNull()) return {};
        keys.push_back(j.destinationAttribute);
        values.push_back(*v);
    }
    return source_->readObjects(*dest, rowsMatchingStatement(*dest, keys, values, source_->adaptor_->dialect()),
                                r->isToMany ? 0 : 1);
}

DatabaseDataSource::DatabaseDataSource(std::shared_ptr<const Model> model, const std::string& entityName)
    : model_(std::move(model)), entity_(model_->entityNamed(entityName)) {
    if (!entity_) throw DbError(kModelError, "the model " + model_->name() + " has no entity \"" + entityName + "\"");
}

DatabaseDataSource::~DatabaseDataSource() = default;

void DatabaseDataSource::connect() {
    if (channel_) return;
    std::unique_ptr<Adaptor> adaptor = Adaptor::adaptorWithModel(*model_);
    try {
        adaptor->assertConnectionDictionaryIsValid();
    } catch (const DbError&) {
        // The same adaptor tries again, because it keeps the panel's answer in its own connection
        // dictionary.
        if (!adaptor->runLoginPanelAndValidateConnectionDictionary())
            throw DbError(kConnectionError, "Could not connect to database");
    }
    context_ = adaptor->createAdaptorContext();
    channel_ = context_->createAdaptorChannel();
    channel_->openChannel();
    adaptor_ = std::move(adaptor);
}

std::vector<FetchedObject> DatabaseDataSource::fetchObjects() {
    connect();
    const SqlStatement statement = selectStatement(*model_, *entity_, spec_.qualifier.get(), adaptor_->dialect());
    return readObjects(*entity_, statement, spec_.fetchLimit);
}

std::vector<FetchedObject> DatabaseDataSource::readObjects(const ModelEntity& entity, const SqlStatement& statement,
                                                           std::size_t limit) {
    channel_->evaluateStatement(statement);
    const std::vector<std::size_t> columns = columnAttributesOf(entity);
    std::vector<std::size_t> keyColumns;
    // Holds positions in the result row, not attribute indices, since the key is read from the
    // row.
    for (const std::string& k : entity.primaryKeyAttributes)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (entity.attributes[columns[c]].name == k) keyColumns.push_back(c);
    std::set<std::vector<std::string>> seen;
    std::vector<FetchedObject> objects;
    std::vector<DbValue> fetched;
    while (channel_->fetchRow(fetched)) {
        std::vector<DbValue>* row = &fetched;
        if (!keyColumns.empty()) {
            std::vector<std::string> key;
            for (std::size_t c : keyColumns) {
                const DbValue& v = (*row)[c];
                // The kind keeps values of different types apart: the number 7 gives
                // "1:7.000000:", the text "7" gives "2:0.000000:7".
                key.push_back(std::to_string(static_cast<int>(v.kind)) + ":" + std::to_string(v.number) + ":" + v.text);
            }
            // A repeated row is skipped before it can count towards the limit; without key columns
            // every row is kept.
            if (!seen.insert(std::move(key)).second) continue;
        }
        FetchedObject object;
        object.source_ = this;
        object.entity_ = &entity;
        object.values_.resize(entity.attributes.size());
        for (std::size_t c = 0; c < columns.size() && c < row->size(); ++c) {
            DbValue& v = (*row)[c];
            const ModelAttribute& a = entity.attributes[columns[c]];
            if (a.valueClassName == "NSCalendarDate" && v.kind == DbValue::Kind::String)
                if (std::optional<double> s = secondsSince2001FromIso8601(v.text)) v = DbValue::ofDate(*s);
            // Moving empties the row's text, so the key above has to be built first. With columns
            // {0, 2}, result column 1 fills values_[2] and attribute 1 stays null.
            object.values_[columns[c]] = std::move(v);
        }
        objects.push_back(std::move(object));
        if (limit && objects.size() >= limit) {
            channel_->cancelFetch();
            break;
        }
    }
    return objects;
}

}  // namespace vorn
