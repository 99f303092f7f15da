#TITLE Film
0:00:01.00 0:00:03.00 {D} Hello\nworld
0:00:05.00 0:00:07.40 {D}{I} Bye {x}
