# Warnings are errors in our own code; JUCE's sources keep their own flags.
set(CORVAN_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wunused -Wdouble-promotion -Wformat=2
    -Wno-missing-field-initializers -Werror)

if(CORVAN_SANITIZERS)
    string(REPLACE "," ";" corvan_sanitizer_list "${CORVAN_SANITIZERS}")
    foreach(sanitizer IN LISTS corvan_sanitizer_list)
        add_compile_options(-fsanitize=${sanitizer})
        add_link_options(-fsanitize=${sanitizer})
    endforeach()
    add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fno-sanitize-recover=all)
endif()

# The fuzz targets link libFuzzer; everything they run, JUCE included, carries its coverage instrumentation.
if(CORVAN_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "CORVAN_BUILD_FUZZERS needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# JUCE's headers are system headers to our code, so our warnings judge only our own lines.
function(corvan_warning_flags out)
    set(${out} ${CORVAN_WARNING_FLAGS} "-isystem${JUCE_MODULES_DIR}" PARENT_SCOPE)
endfunction()

# Adds our own sources to the plug-in's shared code, with warnings as errors.
function(corvan_add_sources)
    target_sources(CorvanLimit PRIVATE ${ARGN})
    corvan_warning_flags(flags)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY CorvanLimit PROPERTIES COMPILE_OPTIONS "${flags}")
endfunction()

# A target of ours (test, benchmark, harness) that links the plug-in's shared code.
function(corvan_link_shared_code target)
    target_link_libraries(${target} PRIVATE CorvanLimit)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:CorvanLimit,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:CorvanLimit,COMPILE_DEFINITIONS>)
    corvan_warning_flags(flags)
    target_compile_options(${target} PRIVATE ${flags})
endfunction()
