# The system's code is built as a stack of shared libraries, one per layer. Every layer sees
# only its own headers and those of the layers it names: each layer's headers are linked into a
# folder of their own below the build tree (with their paths from Source/), and a target's include
# path holds only the folders of its layer and of the layers below it. An #include of a higher
# layer's header therefore fails to compile. Sources include headers by their path from Source/
# ("core/ovCore_ImageManager.h"); a bare name would reach into the including file's own folder,
# which may hold files of another layer, so the configure step refuses bare names.

set(ORVI_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/layers)

# ov_layer_files(<name> <absolute-out-var> <relative paths...>)
# Links the headers among the files into the layer's include folder, checks the includes and
# returns the files' absolute paths.
function(ov_layer_files name out)
    set(source_root ${PROJECT_SOURCE_DIR}/Source)
    set(include_root ${ORVI_LAYER_INCLUDE_ROOT}/${name})
    file(REMOVE_RECURSE ${include_root})
    file(MAKE_DIRECTORY ${include_root})
    set(absolute)
    foreach(rel ${ARGN})
        list(APPEND absolute ${source_root}/${rel})
        if(rel MATCHES "\\.h$")
            get_filename_component(folder ${include_root}/${rel} DIRECTORY)
            file(MAKE_DIRECTORY ${folder})
            file(CREATE_LINK ${source_root}/${rel} ${include_root}/${rel} SYMBOLIC)
        endif()
        if(rel MATCHES "\\.(h|cpp)$")
            file(STRINGS ${source_root}/${rel} bare REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+\\.h\"")
            if(bare)
                message(FATAL_ERROR "${rel}: include headers by their path from Source/, not by a bare name: ${bare}")
            endif()
        endif()
    endforeach()
    set(${out} ${absolute} PARENT_SCOPE)
endfunction()

# ov_add_layer(<target> SOURCES <relative paths...> [DEPENDS <layers...>] [LINK <libraries...>]
#              [PCH <header>])
function(ov_add_layer target)
    cmake_parse_arguments(L "" "PCH" "SOURCES;DEPENDS;LINK" ${ARGN})
    ov_layer_files(${target} absolute ${L_SOURCES})
    add_library(${target} SHARED ${absolute})
    target_include_directories(${target} PUBLIC ${ORVI_LAYER_INCLUDE_ROOT}/${target})
    target_link_libraries(${target} PUBLIC ${L_DEPENDS} ${L_LINK})
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS_WARNINGS QT_MESSAGELOGCONTEXT
        ORVI_VERSION_MAJOR=2 ORVI_VERSION_MINOR=7)
    if(L_PCH)
        target_precompile_headers(${target} PRIVATE ${L_PCH})
    endif()
    # Re-run moc when the globbed file list changes: the depfile of the moc step only knows the
    # headers it has already seen, so a header added to the layer would never be moc'ed.
    list(JOIN absolute "\n" source_list)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(old_list "")
    if(EXISTS ${list_file})
        file(READ ${list_file} old_list)
    endif()
    if(NOT old_list STREQUAL source_list)
        file(WRITE ${list_file} "${source_list}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()
