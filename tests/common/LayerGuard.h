#pragma once
// Installs a layer's hooks for as long as it lives and takes them back
// after, so a test finds the layers it asks for and leaves none behind:
// LayerGuard<installCharts, uninstallCharts> (app/LayerServices.h lists
// each layer's pair and the hooks it fills).

namespace vorn {

template <void (*Install)(), void (*Uninstall)()>
class LayerGuard {
public:
    LayerGuard() { Install(); }
    ~LayerGuard() { Uninstall(); }
    LayerGuard(const LayerGuard&) = delete;
    LayerGuard& operator=(const LayerGuard&) = delete;
};

}  // namespace vorn
