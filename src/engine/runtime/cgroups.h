// Where this process's cgroup limits are read: the directories of its
// cgroup in a hierarchy, cgroup v1 (one hierarchy per controller) or v2
// (the unified one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamble {

// Any thread. Pure: from the texts of /proc/self/cgroup and
// /proc/self/mountinfo, the directories of the process's cgroup in the
// hierarchy of `controller` ("cpu", "memory"; empty for the unified v2
// hierarchy), the process's own first, then each parent up to the mounted
// root. Empty when that hierarchy is not mounted or the process is not in
// it. A limit applies when it is set in any of them.
std::vector<std::string> cgroup_directories(std::string_view proc_cgroup, std::string_view mountinfo,
                                            std::string_view controller);

// Any thread. The same for this process, from /proc/self.
std::vector<std::string> cgroup_directories(std::string_view controller);

}  // namespace tamble
