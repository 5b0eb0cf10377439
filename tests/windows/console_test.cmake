# cmake -D WINE=... -D PROGRAM=... -D LOG=... -P console_test.cmake
#
# The Windows program writing to a console: wine gives a program started on
# a pseudo-terminal a console, whose code page in the C.UTF-8 locale is 437,
# and shows that console's characters on the terminal in UTF-8. Written as
# Shift-JIS bytes, the Japanese would show there as other characters; the
# program writes the console in UTF-16, so it must show as itself, with the
# program's texts in Shift-JIS (the automatic choice) and in UTF-8 alike.
# The PROGRAM's own settings file is the sample's, 8,20,5; LOG is the sample
# (a host path, which wine shows as drive Z).
foreach(variable WINE PROGRAM LOG)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

string(ASCII 27 escape)

# What a run of the program with `arguments`, after the environment
# settings `settings`, shows on the terminal, without the terminal's
# control sequences and carriage returns, and without the spaces at the
# ends of lines, which the console does not send.
function(shown_on_console settings arguments result)
  # Wine now and then fails to start a program (status 127): up to three tries.
  foreach(try 1 2 3)
    execute_process(COMMAND script -qec "env LC_ALL=C.UTF-8 ${settings} '${WINE}' '${PROGRAM}' ${arguments} 'Z:${LOG}'" /dev/null
      INPUT_FILE /dev/null OUTPUT_VARIABLE shown RESULT_VARIABLE status)
    if(NOT status EQUAL 127)
      break()
    endif()
  endforeach()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${settings} battrep ${arguments}: exit status ${status}")
  endif()
  string(REGEX REPLACE "${escape}\\[[0-9;?]*[A-Za-z]" "" shown "${shown}")
  string(REPLACE "\r" "" shown "${shown}")
  string(REGEX REPLACE " +\n" "\n" shown "${shown}")
  set(${result} "${shown}" PARENT_SCOPE)
endfunction()

function(expect_lines settings arguments expected)
  shown_on_console("${settings}" "${arguments}" shown)
  string(REGEX REPLACE " +\n" "\n" expected "${expected}")
  string(FIND "${shown}" "${expected}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${settings} battrep ${arguments} does not show\n${expected}\nbut\n${shown}")
  endif()
endfunction()

foreach(settings "" "BATTREP_CHARSET=utf-8" "BATTREP_CHARSET=sjis")
  expect_lines("${settings}" -2 [[
+----------+--------------+--------------+----+---------+
|          |メインバッテリ| サブバッテリ |記録|シリアル |
|   日付   +--------------+--------------+    |   IR    |
|          |平均|最大|最小|平均|最大|最小|回数|使用時間 |
+----------+--------------+--------------+----+---------+
|1997/05/12|6.75|6.84|6.51|3.05|3.08|3.02|  67| 25分20秒|
]])
  expect_lines("${settings}" -2 [[
+----------+--------------+--------------+----+---------+
|   ＬＸ使用時間    ：約  141 時間 40 分(  8500 分)      |
|   シリアル使用時間：約 398 分    0 秒( 23880 秒)      |
+-------------------------------------------------------+
]])
  expect_lines("${settings}" -4 [[
1997/05/12,6.75,6.84,6.51,3.05,3.08,3.02,  67, 25分20秒
]])
  expect_lines("${settings}" -1 [[
   ↑
   ｜]])
  expect_lines("${settings}" -1 [[
   ＋+----+----+----+----+----+----+----+----+----+----+----+----+----
     8    9    10   11   12   13   14   15   16   17   18   19   20   
]])
endforeach()
