// The window's progress on its launcher in the task bar or dock: the
// com.canonical.Unity.LauncherEntry "Update" signal, read by KDE Plasma's task manager and
// GNOME's docks. A desktop that does not listen simply shows nothing.
#pragma once

namespace loomhaven::desktop {

class LauncherProgress {
 public:
  virtual ~LauncherProgress() = default;
  // Shows the fraction done, from 0 to 1.
  virtual void show(double fraction) = 0;
  // Takes the progress off the launcher.
  virtual void hide() = 0;
};

class UnityLauncherProgress final : public LauncherProgress {
 public:
  void show(double fraction) override;
  void hide() override;
};

}  // namespace loomhaven::desktop
