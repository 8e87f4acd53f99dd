#include "ui/win32/accessible_name.h"

#include "platform/win32/wide_text.h"

// initguid.h first: the identifiers in oleacc.h are then defined here, not only declared.
#include <initguid.h>
// The annotation service and its identifiers.
#include <oleacc.h>

namespace velquist::win32 {
namespace {

// Runs `use` with the annotation service. COM is entered for the call only and left again:
// the annotation stays with the window, and the rest of the program (the shell's launches
// among it) runs as it did without COM.
template <class Use> void withPropertyServices(Use use) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        use(*services);
        services->Release();
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
}

} // namespace

void nameForAccessibility(HWND control, const std::string& name) {
    if (control == nullptr) {
        return;
    }
    const std::wstring text = toApiText(name).value_or(std::wstring());
    withPropertyServices([&](IAccPropServices& services) {
        services.SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                PROPID_ACC_NAME, text.c_str());
    });
}

void clearAccessibleName(HWND control) {
    if (control == nullptr) {
        return;
    }
    withPropertyServices([control](IAccPropServices& services) {
        MSAAPROPID properties[] = {PROPID_ACC_NAME};
        services.ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                                1);
    });
}

} // namespace velquist::win32
