/*
 * Reads a model from a property list, a folder of them or a SQLite file, and checks it as a whole
 * before anyone sees it. Model::initWithContentsOfFile sets the paths, lets ModelReader fill in
 * the head and then the entities, and runs the cross-entity checks last, because a relationship
 * may name an entity that is read later. Every refusal goes through refuse, which throws, so a
 * caller never gets a half-read model. Other code relies on the checks and follows relationships
 * without testing for null.
 */
#include "platform/db/Model.h"

#include "platform/db/DbError.h"
#include "platform/foundation/PropertyList.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorn {

// The result points into the entity's own vector, so it is good only while the entity lives and
// its attributes do not change.
const ModelAttribute* ModelEntity::attributeNamed(const std::string& attributeName) const {
    for (const ModelAttribute& a : attributes)
        if (a.name == attributeName) return &a;
    return nullptr;
}

const ModelRelationship* ModelEntity::relationshipNamed(const std::string& relationshipName) const {
    for (const ModelRelationship& r : relationships)
        if (r.name == relationshipName) return &r;
    return nullptr;
}

const ModelEntity* Model::entityNamed(const std::string& entityName) const {
    for (const ModelEntity& e : entities_)
        if (e.name == entityName) return &e;
    return nullptr;
}

namespace fs = std::filesystem;

// Holds only the path, for its error texts; what it reads goes into the Model or entity it is
// working on.
struct ModelReader {
    std::string path;

    [[noreturn]] void refuse(const std::string& why) const {
        throw DbError(kModelError, "model file " + path + ": " + why);
    }

    PropertyListValue readPlist(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        if (!in) refuse("cannot read " + file.filename().string());
        std::ostringstream bytes;
        bytes << in.rdbuf();
        try {
            return parsePropertyList(bytes.str());
        } catch (const PropertyListError& e) {
            // Turns the parser's own exception into a DbError, so that callers have one type to
            // catch.
            refuse(file.filename().string() + " is no property list (" + e.what() + ")");
        }
    }

    // A missing key gives an empty string, the same as an empty value, and each caller decides
    // whether that is allowed. A value of another type is refused.
    std::string stringOf(const PropertyListValue& dict, const char* key) const {
        const PropertyListValue* v = dict.objectForKey(key);
        if (!v) return {};
        if (const std::string* s = v->asString()) return *s;
        refuse(std::string("\"") + key + "\" is not a string");
    }

    const PropertyListValue::Array& arrayOf(const PropertyListValue& dict, const char* key) const {
        // Static, so that a reference to it can be returned for a missing key. Otherwise the
        // result refers into dict, which must outlive its use.
        static const PropertyListValue::Array none;
        const PropertyListValue* v = dict.objectForKey(key);
        if (!v) return none;
        if (const PropertyListValue::Array* a = v->asArray()) return *a;
        refuse(std::string("\"") + key + "\" is not an array");
    }

    ModelEntity readEntity(const PropertyListValue& dict) const {
        if (!dict.isDictionary()) refuse("an entity is not a dictionary");
        ModelEntity e;
        e.name = stringOf(dict, "name");
        if (e.name.empty()) refuse("an entity has no name");
        e.externalName = stringOf(dict, "externalName");
        // An entity without a table name uses its own name as the table's.
        if (e.externalName.empty()) e.externalName = e.name;
        for (const PropertyListValue& a : arrayOf(dict, "attributes")) {
            if (!a.isDictionary()) refuse("an attribute of " + e.name + " is not a dictionary");
            ModelAttribute attr;
            attr.name = stringOf(a, "name");
            if (attr.name.empty()) refuse("an attribute of " + e.name + " has no name");
            if (a.objectForKey("readFormat") || a.objectForKey("writeFormat"))
                refuse("attribute " + e.name + "." + attr.name + " has a read or write format");
            attr.columnName = stringOf(a, "columnName");
            attr.valueClassName = stringOf(a, "valueClassName");
            attr.externalType = stringOf(a, "externalType");
            attr.definition = stringOf(a, "definition");
            // Only plain attributes get a default column. A derived one is reached through its
            // definition.
            if (!attr.isDerived() && attr.columnName.empty()) attr.columnName = attr.name;
            e.attributes.push_back(std::move(attr));
        }
        for (const PropertyListValue& k : arrayOf(dict, "primaryKeyAttributes")) {
            const std::string* s = k.asString();
            if (!s) refuse("a primary key attribute of " + e.name + " is not a string");
            e.primaryKeyAttributes.push_back(*s);
        }
        for (const PropertyListValue& r : arrayOf(dict, "relationships")) {
            if (!r.isDictionary()) refuse("a relationship of " + e.name + " is not a dictionary");
            ModelRelationship rel;
            rel.name = stringOf(r, "name");
            rel.destination = stringOf(r, "destination");
            const std::string toMany = stringOf(r, "isToMany");
            // Any other text, a missing key included, means to-one.
            rel.isToMany = toMany == "Y" || toMany == "YES" || toMany == "y" || toMany == "yes";
            for (const PropertyListValue& j : arrayOf(r, "joins")) {
                if (!j.isDictionary()) refuse("a join of " + e.name + "." + rel.name + " is not a dictionary");
                rel.joins.push_back({stringOf(j, "sourceAttribute"), stringOf(j, "destinationAttribute")});
            }
            e.relationships.push_back(std::move(rel));
        }
        return e;
    }

    // A column attribute of the entity, for keys and joins.
    void checkColumn(const ModelEntity& e, const std::string& attribute, const std::string& what) const {
        // Derived attributes are refused too: keys and joins are matched against columns of the
        // entity's own table.
        const ModelAttribute* a = e.attributeNamed(attribute);
        if (!a || a->isDerived()) refuse(what + " " + e.name + "." + attribute + " names no column");
    }

    void check(const Model& m) const {
        for (const ModelEntity& e : m.entities_) {
            for (const std::string& k : e.primaryKeyAttributes) checkColumn(e, k, "primary key");
            for (const ModelRelationship& r : e.relationships) {
                const ModelEntity* dest = m.entityNamed(r.destination);
                // This has to come before the join checks, which dereference dest.
                if (r.name.empty() || !dest) refuse("relationship " + e.name + "." + r.name + " leads to no entity");
                if (r.joins.empty()) refuse("relationship " + e.name + "." + r.name + " has no join");
                for (const ModelJoin& j : r.joins) {
                    checkColumn(e, j.sourceAttribute, "join of " + r.name + ":");
                    checkColumn(*dest, j.destinationAttribute, "join of " + r.name + ":");
                }
            }
        }
        // A second pass, because a key path may cross relationships of entities later in the list,
        // and each of those must already be known to lead somewhere.
        for (const ModelEntity& e : m.entities_)
            for (const ModelAttribute& a : e.attributes)
                if (a.isDerived()) checkKeyPath(m, e, a);
    }

    // Relationship steps, then a column attribute of the entity reached.
    void checkKeyPath(const Model& m, const ModelEntity& e, const ModelAttribute& a) const {
        // For "toDept.name" the first round moves to the entity toDept leads to, and the second
        // finds no dot and wants a column "name" there. A definition without a dot names a column
        // of the entity itself.
        const ModelEntity* at = &e;
        std::string rest = a.definition;
        for (;;) {
            const std::size_t dot = rest.find('.');
            const std::string step = rest.substr(0, dot);
            if (dot == std::string::npos) {
                // The last step may not be derived itself, so definitions cannot chain or form a
                // loop.
                const ModelAttribute* last = at->attributeNamed(step);
                if (!last || last->isDerived())
                    refuse("definition \"" + a.definition + "\" of " + e.name + "." + a.name + " is no key path");
                return;
            }
            const ModelRelationship* r = at->relationshipNamed(step);
            if (!r) refuse("definition \"" + a.definition + "\" of " + e.name + "." + a.name + " is no key path");
            // Not null here, since check has already looked up every relationship's destination.
            at = m.entityNamed(r->destination);
            rest = rest.substr(dot + 1);
        }
    }

    void readHead(Model& m, const PropertyListValue& head) const {
        if (!head.isDictionary()) refuse("it is not a dictionary");
        m.adaptorName_ = stringOf(head, "adaptorName");
        if (m.adaptorName_.empty()) m.adaptorName_ = "SQLite";
        if (m.adaptorName_ != "SQLite" && m.adaptorName_ != "PostgreSQL")
            refuse("unknown adaptor \"" + m.adaptorName_ + "\"");
        // The connection dictionary may be missing, which leaves connection_ empty. Its values
        // have to be strings, so a port is written as text too.
        if (const PropertyListValue* c = head.objectForKey("connectionDictionary")) {
            const PropertyListValue::Dictionary* d = c->asDictionary();
            if (!d) refuse("the connection dictionary is not a dictionary");
            for (const auto& [key, value] : *d) {
                const std::string* s = value.asString();
                if (!s) refuse("connection entry \"" + key + "\" is not a string");
                m.connection_[key] = *s;
            }
        }
    }
};

void readSqliteModel(Model& model, const std::string& path);

std::shared_ptr<Model> Model::initWithContentsOfFile(const std::string& path) {
    ModelReader reader{path};
    std::error_code ec;
    // Made absolute and normalised first, so the model's folder does not depend on a later change
    // of the working directory.
    const fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
    auto m = std::make_shared<Model>();
    m->path_ = full.string();
    // "/data/Shop.eomodeld" gives the name "Shop" and the folder "/data".
    m->name_ = full.stem().string();
    m->folder_ = full.parent_path().string();
    // The content decides first, then whether the path is a folder; the extension plays no part.
    if (isSqliteDatabaseFile(full.string())) {
        readSqliteModel(*m, full.string());
    } else if (fs::is_directory(full, ec)) {
        const PropertyListValue index = reader.readPlist(full / "index.eomodeld");
        reader.readHead(*m, index);
        for (const PropertyListValue& item : reader.arrayOf(index, "entities")) {
            if (!item.isDictionary()) reader.refuse("an entry of the entity list is not a dictionary");
            const std::string name = reader.stringOf(item, "name");
            // The name becomes a file name inside the model's folder, so one with a slash, which
            // could lead to another folder, is refused. It only finds the file: the entity takes
            // its name from the "name" inside it.
            if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
                reader.refuse("an entry of the entity list names no entity file");
            m->entities_.push_back(reader.readEntity(reader.readPlist(full / (name + ".plist"))));
        }
    } else {
        const PropertyListValue whole = reader.readPlist(full);
        reader.readHead(*m, whole);
        for (const PropertyListValue& item : reader.arrayOf(whole, "entities"))
            m->entities_.push_back(reader.readEntity(item));
    }
    // Compares each pair once. Lookups by name return the first match, so a second entity of the
    // same name could never be reached.
    for (std::size_t i = 0; i < m->entities_.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (m->entities_[i].name == m->entities_[k].name)
                reader.refuse("entity " + m->entities_[i].name + " appears twice");
    // Runs for all three forms, so a model read from a SQLite schema keeps the same rules as one
    // from property lists.
    reader.check(*m);
    return m;
}

}  // namespace vorn
