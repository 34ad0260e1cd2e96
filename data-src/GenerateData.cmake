# Generates the whole bundled data set below ROOT from the sources in this folder, then packs
# it: ROOT/data and ROOT/xml, ROOT/main.pak and ROOT/xml.pak. The folders are made anew, so no
# file of an earlier recipe lingers; every file gets one fixed time before packing, so two runs
# over the same sources give archives of the same bytes.
#
# cmake -DROOT=... -Dfontgen=... -Dsfxgen=... -Dmusicgen=... -Ddatagen=... -Da3dgen=... -Dpakbuild=... (the
#       tools' paths) -DFACES=<DejaVu folder> -DLICENCE=<DejaVu copyright file> -P GenerateData.cmake
set(SRC ${CMAKE_CURRENT_LIST_DIR})
set(FRAGMENTS ${ROOT}/data-fragments)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    list(GET ARGN 0 tool)
    message(FATAL_ERROR "${tool} failed")
  endif()
endfunction()

file(REMOVE_RECURSE ${ROOT}/data ${ROOT}/xml ${FRAGMENTS})
run(${fontgen} ${SRC}/fonts/fonts.txt ${FACES} ${ROOT}/data/fonts ${FRAGMENTS})
file(COPY_FILE ${LICENCE} ${ROOT}/data/fonts/dejavu_licence.txt)
run(${sfxgen} ${SRC}/sounds/sounds.txt ${ROOT}/data/sounds ${FRAGMENTS})
run(${musicgen} ${SRC}/music/music.txt ${ROOT}/data)
run(${datagen} images ${SRC}/images/images.txt ${ROOT}/data ${FRAGMENTS})

# The medal pictures: medal.txt for every medal of medals.txt, every level and both states. The
# metal shows the level: grey (not won), bronze, silver, gold; a one-level medal is gold at once.
file(READ ${SRC}/images/medal.txt medal_template)
file(STRINGS ${SRC}/images/medals.txt medal_lines REGEX "^[a-z]")
set(metal_0 "#a8a49a") # level, then its dark ring
set(metal_dark_0 "#85817a")
set(metal_1 "#c8844a")
set(metal_dark_1 "#9a5a28")
set(metal_2 "#dde2e8")
set(metal_dark_2 "#a4adb8")
set(metal_3 "#f6c840")
set(metal_dark_3 "#c8962a")
set(medal_recipe "")
foreach(line IN LISTS medal_lines)
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(GET fields 0 key)
  list(GET fields 1 levels)
  foreach(level RANGE ${levels})
    math(EXPR shade "3 - ${levels} + ${level}")
    if(level EQUAL 0)
      set(shade 0)
      set(EMBLEM "#c4c0b6")
      set(RIBBON "#8c887e")
    else()
      list(GET fields 2 EMBLEM)
      list(GET fields 3 RIBBON)
    endif()
    set(METAL "${metal_${shade}}")
    set(METAL_DARK "${metal_dark_${shade}}")
    foreach(state "" "_overed")
      set(PATH "trophy_room/sized/${key}_${level}${state}")
      if(state)
        set(HALO "#fff3a0b0")
      else()
        set(HALO "#00000000")
      endif()
      string(CONFIGURE "${medal_template}" picture @ONLY)
      string(APPEND medal_recipe "${picture}\n")
    endforeach()
  endforeach()
endforeach()
file(WRITE ${FRAGMENTS}/medals_recipe.txt "${medal_recipe}")
run(${datagen} images ${FRAGMENTS}/medals_recipe.txt ${ROOT}/data ${FRAGMENTS})
run(${a3dgen} ${SRC}/a3d/scenes.txt ${ROOT}/data)
foreach(manifest resource resource_en)
  run(${datagen} manifest ${SRC}/xml/${manifest}.xml ${ROOT}/xml/${manifest}.xml ${FRAGMENTS})
endforeach()
foreach(document language_id.xml publisher.xml properties.xml properties_en.xml common_skin.xml en/skin_en.xml
                 en/en.xml en/default_scores_en.xml locations/location_1.xml locations/location_2.xml locations/location_3.xml
                 locations/location_4.xml locations/location_5.xml locations/items.xml locations/skills.xml
                 locations/location_1_quests.xml locations/location_2_quests.xml locations/location_3_quests.xml
                 locations/location_4_quests.xml locations/location_5_quests.xml)
  configure_file(${SRC}/xml/${document} ${ROOT}/xml/${document} COPYONLY)
endforeach()
file(REMOVE_RECURSE ${FRAGMENTS})

foreach(folder data xml)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*)
  run(touch -h -d @1262304000 ${files})
endforeach()
run(${pakbuild} ${ROOT}/main.pak ${ROOT} data)
run(${pakbuild} ${ROOT}/xml.pak ${ROOT} xml)
