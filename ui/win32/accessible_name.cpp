#include "ui/win32/accessible_name.h"

#include "platform/win32/wide_text.h"

// initguid.h first: the identifiers in oleacc.h are then defined here, not only declared.
#include <initguid.h>
// The annotation service and its identifiers.
#include <oleacc.h>

namespace velquist::win32 {
namespace {

IAccPropServices* propertyServices() {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return nullptr;
    }
    return services;
}

} // namespace

void nameForAccessibility(HWND control, const std::string& name) {
    IAccPropServices* services = propertyServices();
    if (services == nullptr || control == nullptr) {
        return;
    }
    const std::wstring text = toApiText(name).value_or(std::wstring());
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_NAME, text.c_str());
    services->Release();
}

void clearAccessibleName(HWND control) {
    IAccPropServices* services = propertyServices();
    if (services == nullptr || control == nullptr) {
        return;
    }
    MSAAPROPID properties[] = {PROPID_ACC_NAME};
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                             1);
    services->Release();
}

} // namespace velquist::win32
