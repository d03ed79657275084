#pragma once
// The one window ("ModelBrowser.nib", built in code, its frame kept under
// "ModelBrowser") in which the user picks a model file, one of its
// entities and one of the entity's attributes, and drags the choice from
// its well into the query details window: a model file as a file name, an
// entity or an attribute as query drag data.
//
// It lists the model files of the model folders ($XDG_DATA_HOME/Vorn/Models,
// /usr/local/share/vorn/Models, /usr/share/vorn/Models) and the model files
// dropped onto its well; a file-system watcher on the folders lists them
// again when their files change.

#include "datatools/ui/SharedPanel.h"
#include "platform/db/Model.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QLineEdit;
class QListWidget;
class QWidget;

namespace vorn {

class DragWell;

class ModelBrowser : public SharedPanel<ModelBrowser> {
public:
    ~ModelBrowser();

    // The folders searched, in order.
    static std::vector<std::string> defaultModelFolders();
    // The user's own models folder, $XDG_DATA_HOME/Vorn/Models (empty when
    // neither XDG_DATA_HOME nor HOME is set); made at start-up, so that
    // the user finds where a model or a SQLite database goes.
    static std::string userModelFolder();
    static void createUserModelFolder();
    // Tests search their own folders; empty restores the default ones.
    static void setModelFolders(const std::vector<std::string>& folders);

    void showModelBrowserWindow();
    void closeBrowserWindow();
    void findModels();
    void dragWellGotFiles();
    void browserSelectionChanged();
    std::shared_ptr<const Model> getModelWithPath(const std::string& path);

    QWidget* window() const { return window_; }
    QListWidget* column(int i) const { return columns_[i]; }
    QLineEdit* modelPathText() const { return modelPathText_; }
    DragWell* dragWell() const { return dragWell_; }
    const std::vector<std::string>& modelPaths() const { return modelPaths_; }

private:
    friend class SharedPanel<ModelBrowser>;
    ModelBrowser();
    void loadColumn(int i);
    void watchFolders();

    QPointer<QWidget> window_;
    QListWidget* columns_[3] = {nullptr, nullptr, nullptr};
    QLineEdit* modelPathText_ = nullptr;
    DragWell* dragWell_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    std::vector<std::string> modelPaths_;
    std::map<std::string, std::shared_ptr<const Model>> modelDictionary_;
};

}  // namespace vorn
