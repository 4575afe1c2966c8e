// Reference timing: encode + decode of the typical profile (the one of
// bench/data_save.cpp) with Mono's standard binary serializer, for comparing
// against the game's own save codec on the same machine.
// Not part of the build (it needs Debian's mono-mcs): mcs -O+ bench/save_reference.cs -out:save_reference.exe && mono save_reference.exe
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable] public class MyData {
  public int gold, goldVideo, levelTimer, levelBody;
  public string version;
  public List<int> listHatAva = new List<int>(), listSkinAva = new List<int>(), listGlovesAva = new List<int>(),
                   listTatooAva = new List<int>();
  public int selectHat, selectSkin, selectGloves, selectTatoo, selectColor, currentDay;
}
[Serializable] public class MyAchievement { public int highScore, gold, playTime, watchVideo, dead; }
[Serializable] public class PlayInfo { public MyData MyData = new MyData(); public MyAchievement MyAchi = new MyAchievement(); }

public static class SaveReference {
  static PlayInfo Typical() {
    var p = new PlayInfo();
    var d = p.MyData;
    d.version = "0.1.0"; d.gold = 1840; d.goldVideo = 6; d.levelTimer = 4; d.levelBody = 2;
    d.listHatAva.Add(0); foreach (var id in new[] {3, 5, 8, 13, 2, 9}) d.listHatAva.Add(id);
    d.listSkinAva.Add(0); foreach (var id in new[] {1, 2, 4}) d.listSkinAva.Add(id);
    d.listGlovesAva.Add(0); foreach (var id in new[] {1, 3}) d.listGlovesAva.Add(id);
    d.listTatooAva.Add(0); d.listTatooAva.Add(2);
    d.selectHat = 13; d.selectSkin = 2; d.selectGloves = 3; d.selectTatoo = 2; d.selectColor = 5; d.currentDay = 6;
    p.MyAchi.highScore = 212; p.MyAchi.dead = 143;
    return p;
  }
  public static void Main() {
    var profile = Typical();
    var formatter = new BinaryFormatter();
    var stream = new MemoryStream();
    var medians = new List<double>();
    for (int run = 0; run < 7; ++run) {
      const int n = 20000;
      var clock = Stopwatch.StartNew();
      for (int i = 0; i < n; ++i) {
        stream.SetLength(0);
        formatter.Serialize(stream, profile);
        stream.Position = 0;
        var back = (PlayInfo)formatter.Deserialize(stream);
        if (back.MyData.gold != 1840) throw new Exception("bad round trip");
      }
      medians.Add(clock.Elapsed.TotalMilliseconds * 1000.0 / n);
    }
    medians.Sort();
    Console.WriteLine("mono BinaryFormatter encode+decode: median {0:F2} us ({1} bytes)", medians[3], stream.Length);
  }
}
