/*
 * Fills three dependent lists, models, entities and attributes, and turns the current selection
 * into what the drag well offers. findModels collects the paths, loadColumn rebuilds a list and
 * empties those to its right, and browserSelectionChanged then loads the well. A row in the first
 * list is an index into modelPaths_, so the list must be reloaded whenever the paths change.
 * Models are loaded on first use and cached by path until the next findModels.
 */
#include "datatools/ui/ModelBrowser.h"

#include "datatools/QueryInfo.h"
#include "datatools/QueryUtilities.h"
#include "datatools/ui/DragWell.h"
#include "datatools/ui/QueryDetails.h"
#include "datatools/ui/WindowFrames.h"
#include "platform/foundation/Log.h"

#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace vorn {

namespace {

// Unset means the default folders; the static is shared by the whole program.
std::optional<std::vector<std::string>>& folderOverride() {
    static std::optional<std::vector<std::string>> folders;
    return folders;
}

std::vector<std::string> modelFolders() {
    return folderOverride() ? *folderOverride() : ModelBrowser::defaultModelFolders();
}

// Gives -1 when nothing is selected, and just one row when several are.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.front());
}

std::string extensionOf(const std::string& path) {
    std::filesystem::path p(path);
    while (!p.empty() && p.filename().empty()) p = p.parent_path();
    const std::string ext = p.extension().string();
    // Drops the leading dot, so "Shop.eomodel" gives "eomodel". The empty case is kept apart
    // because substr(1) on an empty string throws.
    return ext.empty() ? ext : ext.substr(1);
}

}  // namespace

std::vector<std::string> ModelBrowser::defaultModelFolders() {
    std::string data;
    // A variable set to empty counts as unset. With only HOME=/home/u the first folder is
    // /home/u/.local/share/Vorn/Models.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) data = std::string(home) + "/.local/share";
    std::vector<std::string> folders;
    if (!data.empty()) folders.push_back(data + "/Vorn/Models");
    folders.push_back("/usr/local/share/vorn/Models");
    folders.push_back("/usr/share/vorn/Models");
    return folders;
}

std::string ModelBrowser::userModelFolder() {
    const std::vector<std::string> folders = defaultModelFolders();
    // Three folders mean the user's own was found and stands first; without it only the two system
    // folders remain. Changing the number of default folders means changing this test.
    return folders.size() == 3 ? folders.front() : std::string();
}

void ModelBrowser::createUserModelFolder() {
    const std::string folder = userModelFolder();
    std::error_code error;
    // The error code overload keeps a failure, such as a read-only home, from throwing; the result
    // is ignored.
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
}

void ModelBrowser::setModelFolders(const std::vector<std::string>& folders) {
    if (folders.empty()) folderOverride().reset();
    else folderOverride() = folders;
}

ModelBrowser::ModelBrowser() {
    window_ = new QWidget(nullptr, Qt::Window);
    window_->setWindowTitle(QStringLiteral("Model Browser"));
    auto* column = new QVBoxLayout(window_);
    auto* lists = new QHBoxLayout;
    for (QListWidget*& list : columns_) {
        list = new QListWidget(window_);
        // Several attributes may be picked at once and dragged together.
        list->setSelectionMode(&list == &columns_[2] ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
        lists->addWidget(list);
    }
    column->addLayout(lists, 1);
    auto* bottom = new QHBoxLayout;
    modelPathText_ = new QLineEdit(window_);
    modelPathText_->setReadOnly(true);
    dragWell_ = new DragWell(window_);
    bottom->addWidget(modelPathText_, 1);
    bottom->addWidget(dragWell_);
    column->addLayout(bottom);
    keepWindowFrame(window_, "ModelBrowser");

    // No data types yet, only files; browserSelectionChanged adds the query type once an entity is
    // picked.
    dragWell_->setSupportedTypesPlusFile({});
    dragWell_->setAction([this](DragWell*) { dragWellGotFiles(); });
    for (int i = 0; i < 3; ++i)
        QObject::connect(columns_[i], &QListWidget::itemSelectionChanged, [this, i] {
            // The next column is reloaded first, so the well is computed from lists that match the
            // new selection. Picking a model empties the entity and attribute selections; picking
            // an attribute reloads nothing.
            if (i < 2) loadColumn(i + 1);
            browserSelectionChanged();
        });
    watcher_ = new QFileSystemWatcher(window_);
    QObject::connect(watcher_, &QFileSystemWatcher::directoryChanged, [this] {
        findModels();
        loadColumn(0);
        // A watched folder that is deleted drops out of the watcher, so the set is built again
        // after each change.
        watchFolders();
    });
    findModels();
    loadColumn(0);
    watchFolders();
}

// The QPointer is null if the window is already gone, and deleting null does nothing. The lists,
// the well and the watcher are its children, so the handlers that capture this go with them.
ModelBrowser::~ModelBrowser() { delete window_.data(); }

void ModelBrowser::watchFolders() {
    // Qt warns when removePaths gets an empty list.
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    for (const std::string& folder : modelFolders()) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) watcher_->addPath(QString::fromStdString(folder));
    }
}

// The folders are listed afresh each time the window opens, so a model put
// there while the program runs shows without a restart (the watcher only
// sees folders that existed when it started watching).
void ModelBrowser::showModelBrowserWindow() {
    findModels();
    loadColumn(0);
    watchFolders();
    // loadColumn blocks the list signals, so the well and the path text must be brought up to date
    // by hand.
    browserSelectionChanged();
    window_->show();
    window_->raise();
}

void ModelBrowser::closeBrowserWindow() { window_->hide(); }

void ModelBrowser::findModels() {
    modelPaths_.clear();
    // Dropping the cache as well makes a model that changed on disk load afresh.
    modelDictionary_.clear();
    for (const std::string& folder : modelFolders())
        for (const std::string& path : QueryUtilities::findModelFiles(folder)) modelPaths_.push_back(path);
}

void ModelBrowser::dragWellGotFiles() {
    // The loop runs over the well's own vector. The reload inside it blocks the list signals, so
    // browserSelectionChanged cannot replace that vector midway.
    for (const std::string& path : dragWell_->filenames()) {
        const std::string ext = extensionOf(path);
        // A SQLite database is a model of its own, whatever its name.
        if (ext == "eomodel" || isSqliteDatabaseFile(path)) {
            modelPaths_.push_back(path);
        } else if (ext == "app") {
            // For "/a/Shop.app" the search covers "/a/Shop.app/Resources".
            for (const std::string& found : QueryUtilities::findModelFiles(path + "/Resources"))
                modelPaths_.push_back(found);
        } else {
            // The rest of the drop is not handled.
            break;
        }
        loadColumn(0);
    }
}

std::shared_ptr<const Model> ModelBrowser::getModelWithPath(const std::string& path) {
    if (const auto it = modelDictionary_.find(path); it != modelDictionary_.end()) return it->second;
    std::shared_ptr<const Model> model = QueryUtilities::loadModel(path, true, "Model browser");
    // A failed load is not cached, so the next request tries the file again.
    if (model) modelDictionary_[path] = model;
    return model;
}

void ModelBrowser::loadColumn(int i) {
    for (int c = i; c < 3; ++c) {
        // Clearing a list with a selection would otherwise emit a change signal and re-enter this
        // function halfway through.
        const QSignalBlocker quiet(columns_[c]);
        columns_[c]->clear();
    }
    if (i == 0) {
        const QSignalBlocker quiet(columns_[0]);
        for (const std::string& path : modelPaths_) columns_[0]->addItem(QString::fromStdString(modelNameOf(path)));
        return;
    }
    const int modelRow = selectedRow(columns_[0]);
    // No usable model row leaves the columns from i onwards empty.
    if (modelRow < 0 || std::size_t(modelRow) >= modelPaths_.size()) return;
    const std::string& path = modelPaths_[std::size_t(modelRow)];
    const std::shared_ptr<const Model> model = getModelWithPath(path);
    if (!model) return;
    const QSignalBlocker quiet(columns_[i]);
    if (i == 1) {
        for (const ModelEntity& entity : model->entities()) columns_[1]->addItem(QString::fromStdString(entity.name));
        return;
    }
    const int entityRow = selectedRow(columns_[1]);
    if (entityRow < 0) return;
    const std::string entityName = columns_[1]->item(entityRow)->text().toStdString();
    const ModelEntity* entity = model->entityNamed(entityName);
    if (!entity) {
        vornLog("internal error: no entity [%s] for model [%s]", entityName.c_str(), path.c_str());
        return;
    }
    for (const ModelAttribute& attribute : entity->attributes) columns_[2]->addItem(QString::fromStdString(attribute.name));
}

void ModelBrowser::browserSelectionChanged() {
    const int modelRow = selectedRow(columns_[0]);
    const int entityRow = selectedRow(columns_[1]);
    // One flag for each attribute row, since selectedItems need not come in row order. With rows 2
    // and 0 of three picked, the flags are true, false, true, and the attributes are described in
    // the order 0, 2.
    std::vector<bool> pickedAttributes(std::size_t(columns_[2]->count()), false);
    bool anyAttribute = false;
    for (const QListWidgetItem* item : columns_[2]->selectedItems()) {
        pickedAttributes[std::size_t(columns_[2]->row(item))] = true;
        anyAttribute = true;
    }
    if (modelRow < 0 || std::size_t(modelRow) >= modelPaths_.size()) {
        modelPathText_->clear();
        dragWell_->setFilename({});
        return;
    }
    const std::string& path = modelPaths_[std::size_t(modelRow)];
    // Picking a model empties the entity list, so the path text is set here before an entity can
    // be picked and needs no update below.
    if (entityRow < 0) {
        modelPathText_->setText(QString::fromStdString(path));
        dragWell_->setFilename(path);
        return;
    }
    // This shared pointer keeps the model alive while entity points into it.
    const std::shared_ptr<const Model> model = getModelWithPath(path);
    const ModelEntity* entity = model ? model->entityNamed(columns_[1]->item(entityRow)->text().toStdString()) : nullptr;
    if (!entity) return;
    QueryDragInfo info;
    info.setModelPath(path);
    std::vector<std::string> descriptions;
    // The selected attributes in the entity's order, or all of an entity.
    for (std::size_t i = 0; i < entity->attributes.size(); ++i)
        if (!anyAttribute || (i < pickedAttributes.size() && pickedAttributes[i]))
            descriptions.push_back(QueryUtilities::descriptionOfAttribute(entity->attributes[i]));
    info.setEntity(entity->name, descriptions);
    // Emptying comes first because it also resets the icon and would wipe data and image set
    // before it.
    dragWell_->emptyDragData();
    dragWell_->setSupportedTypesPlusFile({QueryDetails::kQueryInfoType});
    const std::string bytes = info.pasteboardData();
    // The length is passed explicitly, so a zero byte in the data would not cut it short.
    dragWell_->setDragData(QByteArray(bytes.data(), qsizetype(bytes.size())), QueryDetails::kQueryInfoType);
    dragWell_->setImage(DragWell::namedImage(anyAttribute ? "attribute" : "entity"));
}

}  // namespace vorn
