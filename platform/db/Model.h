#pragma once
// A database model read from a model file: which adaptor reaches the
// database and how (the connection dictionary), and its entities, each a
// table with its attributes (columns or derived key paths), primary key and
// relationships with their joins.
//
// Two file forms: a folder "Name.eomodeld" holding "index.eomodeld" (the
// adaptor, connection dictionary and the list of entities) and one
// "Entity.plist" per entity; or one property list "Name.eomodel" with the
// entities' dictionaries inline. Reading refuses (DbError kModelError): a
// file that is no property list, an adaptor other than "SQLite" (the
// default) and "PostgreSQL", an entity or attribute without a name, a
// primary key, join or destination naming nothing, an attribute with a
// readFormat or writeFormat (SQL made of stored text is not run), a
// definition that is not a key path through the model's relationships to an
// attribute.
//
// A SQLite database file is a model of its own, read from its schema
// (ModelReadSqlite.cpp): one entity per table or view with its columns,
// types and primary key, and a relationship per single-column foreign key;
// its adaptor is SQLite and its database the file itself.
//
// ModelRead.cpp reads and checks the files.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

struct ModelAttribute {
    std::string name;
    std::string columnName;
    std::string valueClassName;
    std::string externalType;
    // A dotted key path for a derived attribute; empty for a column.
    std::string definition;
    bool isDerived() const { return !definition.empty(); }
};

struct ModelJoin {
    std::string sourceAttribute;
    std::string destinationAttribute;
};

struct ModelRelationship {
    std::string name;
    std::string destination;
    bool isToMany = false;
    std::vector<ModelJoin> joins;
};

struct ModelEntity {
    std::string name;
    std::string externalName;
    std::vector<ModelAttribute> attributes;
    std::vector<std::string> primaryKeyAttributes;
    std::vector<ModelRelationship> relationships;

    const ModelAttribute* attributeNamed(const std::string& attributeName) const;
    const ModelRelationship* relationshipNamed(const std::string& relationshipName) const;
};

using ConnectionDictionary = std::map<std::string, std::string>;

class Model {
public:
    // Reads the model at path (either form, by extension; a folder is read
    // as the folder form; a SQLite database file from its schema). Raises
    // DbError.
    static std::shared_ptr<Model> initWithContentsOfFile(const std::string& path);

    // The full path the model was read from, and its base name.
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    // "SQLite" or "PostgreSQL".
    const std::string& adaptorName() const { return adaptorName_; }
    const ConnectionDictionary& connectionDictionary() const { return connection_; }
    // The folder a relative database file is found from: the one holding
    // the model.
    const std::string& folder() const { return folder_; }
    const std::vector<ModelEntity>& entities() const { return entities_; }
    const ModelEntity* entityNamed(const std::string& entityName) const;

private:
    std::string path_;
    std::string name_;
    std::string folder_;
    std::string adaptorName_;
    ConnectionDictionary connection_;
    std::vector<ModelEntity> entities_;

    friend struct ModelReader;
    friend struct SqliteModelReader;
};

// Whether the file at path is a SQLite database (by its first bytes).
bool isSqliteDatabaseFile(const std::string& path);

}  // namespace vorn
