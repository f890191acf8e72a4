// The window classes that the platform provides. Each control kind registers its class here;
// later kinds (more common controls) join the same way.
#pragma once

namespace headless {

void registerButtonClass();
void registerEditClass();
void registerStaticClass();
void registerListBoxClass();
void registerComboBoxClass();
void registerDialogClass();

// The common control classes, registered by InitCommonControls(Ex).
void registerCommonControlClasses();
void registerProgressBarClass();
void registerStatusBarClass();
void registerListViewClass();
void registerTrackBarClass();

}  // namespace headless
