#pragma once

// The one place that tells Qt which accessible each of our widgets gets: labels, entries, the
// form's window and client area, the announcer.
void install_accessible_factories();
