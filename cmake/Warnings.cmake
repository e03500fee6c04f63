# Project-wide compile flags, applied through the hm_flags interface target.
add_library(hm_flags INTERFACE)
target_compile_options(hm_flags INTERFACE -Wall -Wextra)
if(HM_WERROR)
  target_compile_options(hm_flags INTERFACE -Werror)
endif()
if(HM_SANITIZE)
  target_compile_options(hm_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(hm_flags INTERFACE -fsanitize=address,undefined)
  # GCC 12 with sanitizers and optimisation reports uninitialised members inside libstdc++'s own
  # std::function and std::regex: false positives we cannot fix from here.
  target_compile_options(hm_flags INTERFACE -Wno-maybe-uninitialized)
endif()
target_compile_definitions(hm_flags INTERFACE HM_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
target_include_directories(hm_flags INTERFACE ${PROJECT_SOURCE_DIR})
