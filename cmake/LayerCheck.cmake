# The layer rules of the sources, checked by CTest (tests/layers):
#   cmake -DSOURCE_DIR=<tree> -DWIDGET_HEADERS=<file> -P cmake/LayerCheck.cmake
# Every rule names the folders it covers (globs relative to the tree; the
# tests and the build folders are never scanned), the includes it forbids
# there (a regular expression on the included path; WIDGETS stands for the
# headers of the Qt widget module, listed one per line in WIDGET_HEADERS),
# and the reason. Each violation is printed as "file:line: ..."; any makes
# the check fail. To add a rule: a name in LAYER_RULES and its three values.
# A rule may list exceptions in <rule>_ALLOW: pairs of a regular expression
# on the including file and one on the included path, in which \1 stands
# for what the file expression's first group matched.

set(LAYER_RULES core_no_widgets core_no_widget_libraries app_core_alone lower_ui_no_pages page_below_the_pages
    pa_page_no_la_widgets la_page_no_pa_page pages_no_shell_widgets trigger_no_device protocol_ui_kit_and_core
    protocol_bus_stays_home protocol_below_pages run_engine_no_widgets run_engine_below_pages
    dso_below_pages visa_below_drivers visa_io_plain)

set(core_no_widgets_DIRS "*/core" "*/*/core" "*/*/*/core")
set(core_no_widgets_FORBID WIDGETS)
set(core_no_widgets_WHY "a core library never sees a widget")

set(core_no_widget_libraries_DIRS "*/core" "*/*/core" "*/*/*/core")
set(core_no_widget_libraries_FORBID "^([a-z]+/)+(ui|kit)/")
set(core_no_widget_libraries_WHY "a core library never includes a widget library")

set(app_core_alone_DIRS "app/core")
set(app_core_alone_FORBID "^waveform/")
set(app_core_alone_WHY "the shell's core library stands below the waveform data")

set(lower_ui_no_pages_DIRS "waveform/ui" "device/ui" "decode/ui" "trigger/ui" "trigger/*/ui" "trigger/*/*/ui"
    "trigger/protocol/families" "fileio/ui" "dso/ui")
set(lower_ui_no_pages_FORBID "^(page|lapage|papage|app)/ui/")
set(lower_ui_no_pages_WHY "a lower widget library never includes a page or the main window")

# The two pages stand on page/ (what they share) and do not know each other:
# the protocol-analyzer page names the logic-analyzer page only through the
# body a capture converts into (lapage/core). The main window implements
# page/core's shell interface; no page includes the shell's widgets.
set(page_below_the_pages_DIRS "page")
set(page_below_the_pages_FORBID "^(lapage|papage)/")
set(page_below_the_pages_WHY "what the pages share never includes one of them")

set(pa_page_no_la_widgets_DIRS "papage")
set(pa_page_no_la_widgets_FORBID "^lapage/ui/")
set(pa_page_no_la_widgets_WHY "the PA page reaches the LA page through its converted body only")

set(la_page_no_pa_page_DIRS "lapage")
set(la_page_no_pa_page_FORBID "^papage/")
set(la_page_no_pa_page_WHY "the LA page never includes the PA page")

set(pages_no_shell_widgets_DIRS "page" "lapage" "papage")
set(pages_no_shell_widgets_FORBID "^app/ui/")
set(pages_no_shell_widgets_WHY "a page reaches the main window through its shell interface")

set(trigger_no_device_DIRS "trigger")
set(trigger_no_device_FORBID "^device/")
set(trigger_no_device_WHY "the trigger framework (its core and its dialogs) never includes the device layer")

set(protocol_ui_kit_and_core_DIRS "protocol/ui")
set(protocol_ui_kit_and_core_FORBID "^(app|device|page|lapage|papage|waveform|decode|trigger|storage|dso|fileio)/ui/|^protocol/[^/]+/(core|ui)/")
set(protocol_ui_kit_and_core_WHY "the protocol widgets build on the kit and core libraries only")

# The PA run engine (device/pa) is a core library above the protocol
# framework: no widgets, no widget library, no page; its windows in
# device/ui show it.
set(run_engine_no_widgets_DIRS "device/pa")
set(run_engine_no_widgets_FORBID WIDGETS)
set(run_engine_no_widgets_WHY "the run engine never sees a widget")

set(run_engine_below_pages_DIRS "device/pa")
set(run_engine_below_pages_FORBID "^([a-z]+/)+(ui|kit)/|^(page|lapage|papage)/")
set(run_engine_below_pages_WHY "the run engine includes neither a widget library nor a page")

# protocol/modules is the one place that names every bus: it registers them.
set(protocol_bus_stays_home_DIRS "app" "device" "waveform" "page" "lapage" "decode" "trend" "papage" "trigger"
    "storage" "fileio" "dso" "visa" "vxvisa" "protocol/core" "protocol/ui")
set(protocol_bus_stays_home_FORBID "^protocol/[^/]+/(core|ui)/")
set(protocol_bus_stays_home_WHY "nothing bus-specific lives outside protocol/<bus>/")
# A protocol trigger family stands on its own bus's core library; the
# storage triggers on what the storage buses share, and their dialogs reach
# the storage settings pages through the pages' registration point alone.
set(protocol_bus_stays_home_ALLOW
  "^trigger/protocol/([^/]+)/" "^protocol/\\1/core/"
  "^trigger/storage/[^/]+/" "^protocol/storage/core/"
  "^trigger/storage/[^/]+/ui/[A-Za-z]+StorageDialogs\\.cpp$" "^protocol/storage/ui/StorageTrigDialogs\\.h$")

# A protocol module feeds its trend graph through the series store of
# trend/, which stands below the pages too.
set(protocol_below_pages_DIRS "protocol" "trend")
set(protocol_below_pages_FORBID "^(page|lapage|papage)/")
set(protocol_below_pages_WHY "the protocol modules and the trend store they feed never include a page")

# The oscilloscope drivers and their dialog stand below the pages: the LA
# page installs the dialog's runner, the controller holds the link.
set(dso_below_pages_DIRS "dso")
set(dso_below_pages_FORBID "^(page|lapage|papage)/|^app/(core|ui)/")
set(dso_below_pages_WHY "the oscilloscope drivers and their dialog never include a page or the main window")

# The instrument I/O libraries (our VISA library and the maker's library
# stand-in) stand below the drivers that load them.
set(visa_below_drivers_DIRS "visa" "vxvisa")
set(visa_below_drivers_FORBID "^(app|device|waveform|page|lapage|papage|decode|trend|protocol|trigger|storage|fileio|dso|instrument)/")
set(visa_below_drivers_WHY "the I/O libraries never include the drivers or the program above them")

# What the two shared I/O libraries are built from is plain C++: they load
# into the program beside its own Qt and must not bring one.
set(visa_io_plain_DIRS "visa/io" "vxvisa")
set(visa_io_plain_FORBID "^Q|^platform/|VisaLibraryNames")
set(visa_io_plain_WHY "the shared I/O libraries are plain C++ without Qt")

cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "LayerCheck: SOURCE_DIR is not set")
endif()
set(widget_headers)
if(WIDGET_HEADERS)
  file(STRINGS "${WIDGET_HEADERS}" widget_headers)
endif()

set(violations 0)
foreach(rule IN LISTS LAYER_RULES)
  set(files)
  foreach(dir IN LISTS ${rule}_DIRS)
    file(GLOB matched LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${dir}")
    foreach(folder IN LISTS matched)
      if(folder MATCHES "^(build|tests)(/|$)" OR NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
        continue()
      endif()
      file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
      list(APPEND files ${found})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS "${SOURCE_DIR}/${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      set(bad FALSE)
      if(${rule}_FORBID STREQUAL "WIDGETS")
        string(REGEX REPLACE "^QtWidgets/" "" name "${included}")
        string(REGEX REPLACE "\\.h$" "" base "${name}")
        if(included MATCHES "^QtWidgets(/|$)" OR base IN_LIST widget_headers OR name IN_LIST widget_headers)
          set(bad TRUE)
        endif()
      elseif(included MATCHES "${${rule}_FORBID}")
        set(bad TRUE)
        set(allow ${${rule}_ALLOW})
        list(LENGTH allow allowed)
        set(at 0)
        while(bad AND at LESS allowed)
          math(EXPR next "${at} + 1")
          list(GET allow ${at} from)
          list(GET allow ${next} to)
          if(file MATCHES "${from}")
            string(REPLACE "\\1" "${CMAKE_MATCH_1}" to "${to}")
            if(included MATCHES "${to}")
              set(bad FALSE)
            endif()
          endif()
          math(EXPR at "${at} + 2")
        endwhile()
      endif()
      if(bad)
        message("${file}:${number}: includes ${included}: ${${rule}_WHY} [${rule}]")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message("LayerCheck: ${violations} include(s) break the layers")
  message(FATAL_ERROR "LayerCheck failed")
endif()
message("LayerCheck: every rule holds")
